/*
 * Produces the style sheet and the script that the pages share. The sheet is a fixed part for the
 * grid and the site's own elements, followed by two generated rules for each attribute value; the
 * script is a constant. Both work only with markup that uses the same class names, element ids and
 * rel=next link.
 */
#include "tools/web_export/site_style.hpp"

#include <array>
#include <cstdio>

namespace webexport {

namespace {

// The 16 colours of the PC's text attributes, as a VGA shows them.
constexpr std::array<const char*, 16> kPalette = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

constexpr int kBlinkBit = 0x80;

// The foreground is bits 0-3, the background bits 4-6; bit 7 blinks.
std::string AttributeRules(int attribute) {
  // For attribute 0x9E, bits 0-3 give 14, #ffff55. The shift binds tighter than the mask, so the
  // background is 9 & 7 = 1, #0000aa, and the blink bit stays out of the palette index.
  const char* fore = kPalette[static_cast<size_t>(attribute & 15)];
  const char* back = kPalette[static_cast<size_t>(attribute >> 4 & 7)];
  // The longest pair of rules, with the animation, takes 121 characters. snprintf cuts what does
  // not fit, so a longer format needs a larger buffer.
  char rule[160];
  // Class names are case-sensitive here, so the markup needs the same two upper-case hex digits,
  // as in a1E. The .s rule colours the focused link itself; the grid's rules make the spans inside
  // it inherit those colours.
  std::snprintf(rule, sizeof rule, ".a%02X{color:%s;background:%s%s}\n.s%02X:focus{color:%s;background:%s}\n",
                attribute, fore, back, (attribute & kBlinkBit) != 0 ? ";animation:blink 1s step-end infinite" : "",
                attribute, fore, back);
  return rule;
}

// Cells of 8 x 16 pixels: whole device pixels at 100, 125, 150 and 200 %
// zoom, so that box lines and shades meet without seams. The font's ascent
// and descent (12 + 4 at 16 pixels) fill each line exactly.
constexpr const char* kGrid = R"(@font-face{font-family:"PC VGA 8x16";src:url("Px_IBM_VGA8.ttf") format("truetype")}
html{background:#000;color:#aaa}
body{margin:0;padding:16px}
.screen{font:16px/16px "PC VGA 8x16",monospace;margin:0;width:640px;height:400px;overflow:hidden;white-space:pre;
font-kerning:none;font-variant-ligatures:none;font-synthesis:none;-webkit-font-smoothing:none}
.screen a{text-decoration:none;outline:none}
.screen a:focus span,.screen:focus-within a.first:not(:focus) span{color:inherit;background:inherit}
@keyframes blink{50%{color:transparent}}
.site{font:14px/20px sans-serif;width:640px;margin-top:12px}
.site a{color:#55ffff}
.site form{display:inline;margin-left:16px}
.list{font:14px/20px sans-serif;margin-top:16px;border-collapse:collapse}
.list td{padding:0 12px 0 0;vertical-align:top}
.list a{color:#55ffff}
)";

// The index comes in through a script element, which also works for pages opened from the file
// system. It is added on a search while window.TX_SCREENS is unset; later searches on that page
// use the loaded array. Since find stops at the first matching line, a screen is listed once
// however often it matches. Keys pressed in the search field are left to the field.
constexpr const char* kScript = R"(// Search: the screens whose text holds the words typed, ignoring the case of
// a to z, each with its first line that does. PgUp goes back, PgDn goes on
// where the screen leads on, as in the viewer.
(function () {
  var form = document.getElementById("search"), found = document.getElementById("found");
  var upper = function (s) { return s.replace(/[a-z]+/g, function (m) { return m.toUpperCase(); }); };
  function show(phrase) {
    found.textContent = "";
    if (phrase === "") return;
    var wanted = upper(phrase);
    window.TX_SCREENS.forEach(function (s) {
      var line = s[2].find(function (l) { return upper(l).indexOf(wanted) >= 0; });
      if (line === undefined) return;
      var item = document.createElement("li"), a = document.createElement("a");
      a.href = s[0] + ".html";
      a.textContent = s[1];
      item.append(a, " " + line.trim());
      found.append(item);
    });
    if (!found.firstChild) found.textContent = "No screen holds \"" + wanted + "\".";
  }
  form.hidden = false;
  form.addEventListener("submit", function (e) {
    e.preventDefault();
    if (window.TX_SCREENS) return show(form.q.value);
    var index = document.createElement("script");
    index.src = "screens.js";
    index.onload = function () { show(form.q.value); };
    document.head.append(index);
  });
  document.addEventListener("keydown", function (e) {
    if (e.target.tagName === "INPUT") return;
    var next = document.querySelector("link[rel=next]");
    if (e.key === "PageUp") { e.preventDefault(); history.back(); }
    if (e.key === "PageDown" && next) { e.preventDefault(); location.href = next.href; }
  });
})();
)";

}  // namespace

std::string SiteStyle() {
  std::string css = kGrid;
  // Every value from 0 to 255 gets its rules, so the sheet is the same for any help file.
  for (int attribute = 0; attribute < 256; ++attribute) css += AttributeRules(attribute);
  return css;
}

std::string SiteScript() { return kScript; }

}  // namespace webexport
