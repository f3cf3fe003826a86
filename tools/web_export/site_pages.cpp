/*
 * Builds the text of the pages and of the search index by joining strings and returns it, writing
 * no file itself. Both kinds of page put the same head, navigation and tail around a grid that
 * comes in as finished markup. Names and first lines are escaped for HTML in the pages, while the
 * index escapes its strings for JavaScript.
 */
#include "tools/web_export/site_pages.hpp"

#include <cstdio>

#include "tools/web_export/cell_text.hpp"

namespace webexport {

namespace {

std::string Head(const std::string& title, const std::string& nextStem) {
  std::string head = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                     HtmlEscaped(title) + "</title>\n<link rel=\"stylesheet\" href=\"site.css\">\n";
  // The script takes the target of PgDn from this link, so with an empty nextStem the key leads
  // nowhere.
  if (!nextStem.empty()) head += "<link rel=\"next\" href=\"" + nextStem + ".html\">\n";
  return head + "</head>\n<body>\n";
}

std::string Navigation(const std::string& nextStem) {
  std::string nav = "\n<nav class=\"site\"><a href=\"index.html\">All screens</a>";
  if (!nextStem.empty()) nav += " &middot; <a href=\"" + nextStem + ".html\">Next screen (PgDn)</a>";
  // The form starts hidden because only site.js can answer it; the script unhides it and depends
  // on the ids search and found and the field name q.
  nav +=
      "\n<form id=\"search\" hidden><input name=\"q\" type=\"search\" aria-label=\"Find the screens that hold\">"
      " <button>Search</button></form>\n<ul id=\"found\"></ul></nav>\n";
  return nav;
}

// Last in the body, because the script looks up the search form as soon as it runs.
constexpr const char* kTail = "<script src=\"site.js\"></script>\n</body>\n</html>\n";

// A string as a JavaScript string literal; \u escapes keep the file ASCII-safe
// for control characters, and "</" never closes a script element.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || c == '<') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string ScreenPage(const std::string& name, const std::string& grid, const std::string& nextStem) {
  return Head(name, nextStem) + grid + Navigation(nextStem) + kTail;
}

std::string IndexPage(const std::string& name, const std::string& grid, const std::string& nextStem, const std::vector<ListedScreen>& screens) {
  std::string page = Head(name, nextStem) + grid + Navigation(nextStem) + "<table class=\"list\">\n";
  for (const ListedScreen& s : screens) {
    page += "<tr><td>" + std::to_string(s.number) + "</td><td><a href=\"" + s.stem + ".html\">" +
            HtmlEscaped(s.name) + "</a></td><td>" + HtmlEscaped(s.firstLine) + "</td></tr>\n";
  }
  return page + "</table>\n" + kTail;
}

// The script reads each entry by position, so the order stem, name, lines must stay. JavaScript
// ignores the comma after the last entry.
std::string SearchIndex(const std::vector<ListedScreen>& screens) {
  std::string js = "window.TX_SCREENS = [\n";
  for (const ListedScreen& s : screens) {
    js += "[" + Quoted(s.stem) + "," + Quoted(s.name) + ",[";
    for (size_t k = 0; k < s.text.size(); ++k) js += (k == 0 ? "" : ",") + Quoted(s.text[k]);
    js += "]],\n";
  }
  return js + "];\n";
}

}  // namespace webexport
