#pragma once

namespace tabulex {

struct Run;

// Unit numbers nextlu hands out, in order: 14 to 99, room for a 50-channel column assembly.
inline constexpr int kFirstUnit = 14;
inline constexpr int kLastUnit = 99;

// The next unit number never handed out before in this run; ends the run when none is left.
int nextlu(Run& run);

}  // namespace tabulex
