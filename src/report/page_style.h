#pragma once

#include <string_view>

namespace tabulex::report {

// The style sheet of every page, inline so that the page needs no other file. The drawings fill
// the column, which grows with the window up to 1,400 pixels; their texts are set smaller in
// the drawing's own units as it grows and larger as it shrinks, so that they read at about
// 10 to 14 pixels from a 600-pixel window to a wide one, and lines stay thin at any size. The
// print rules keep a channel's drawings on one sheet and let them fill its width.
inline constexpr std::string_view kPageStyle = R"css(
body{font:14px/1.45 system-ui,"Segoe UI",Roboto,"Helvetica Neue",Arial,sans-serif;color:#222;
 background:#fff;max-width:1400px;margin:24px auto;padding:0 16px}
h1{font-size:22px;margin:0 0 2px}
h2{font-size:17px;margin:28px 0 6px;padding-bottom:2px;border-bottom:1px solid #ddd}
.facts{margin:0 0 8px;color:#444}
.lines{font-family:ui-monospace,"DejaVu Sans Mono",Menlo,Consolas,monospace;font-size:13px;
 white-space:pre-wrap;margin:8px 0;padding:8px 10px;background:#f6f6f6;border-radius:4px}
.names{font-family:ui-monospace,"DejaVu Sans Mono",Menlo,Consolas,monospace;font-size:13px;
 white-space:pre-wrap;margin:0 0 6px;color:#444}
table{border-collapse:collapse;width:100%;font-size:13px}
table.measures{width:auto;min-width:60%}
th,td{text-align:left;vertical-align:top;padding:3px 8px 3px 0;border-bottom:1px solid #e4e4e4}
th{font-weight:600;border-bottom:1px solid #999}
td.num{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}
.errors{border-left:4px solid #D55E00;padding:2px 0 2px 12px}
.errors ol{margin:4px 0;padding-left:24px}
.errors li{font-family:ui-monospace,"DejaVu Sans Mono",Menlo,Consolas,monospace;font-size:13px;
 white-space:pre-wrap}
figure{margin:4px 0 12px}
svg{display:block;width:100%;height:auto}
svg path,svg rect{vector-effect:non-scaling-stroke}
svg rect,svg path:not(.trace){shape-rendering:crispEdges}
@media (max-width:760px){svg text{font-size:13.5px}}
@media (min-width:1100px){svg text{font-size:7.5px}}
.note{color:#444;font-size:13px;margin:6px 0}
a{color:#0072B2}
footer{margin-top:32px;font-size:12px;color:#666}
@page{margin:12mm}
@media print{
 body{max-width:none;margin:0;padding:0;font-size:10pt}
 section.channel{break-inside:avoid;page-break-inside:avoid}
 h2{break-after:avoid;page-break-after:avoid}
 a{color:inherit;text-decoration:none}
 .lines{background:none;padding:0}
}
)css";

}  // namespace tabulex::report
