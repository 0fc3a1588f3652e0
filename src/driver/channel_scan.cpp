#include "driver/channel_scan.h"

namespace tabulex {

void channel_scan(Run&, int, const std::string&, int) {}

}  // namespace tabulex
