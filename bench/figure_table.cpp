/*
 * Turns lists of measured values into short cell texts and prints them as a table with vertical
 * bars on standard output. A missing measurement needs no special case on its way: an empty list
 * becomes -1 in Median and Least, and Figure shows a negative number as "-". PrintTable goes over
 * the rows twice, since the column widths must be known before the first line is written.
 */
#include "bench/figure_table.hpp"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace txbench {

// Sorts its own copy, so the caller's order stays. An even count takes the mean of the middle two:
// 4, 1, 3, 2 gives 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Least(const std::vector<double>& values) {
  return values.empty() ? -1 : *std::min_element(values.begin(), values.end());
}

std::string Figure(double value, int decimals) {
  if (value < 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Spread(const std::vector<double>& values, int decimals) {
  std::string median = Figure(Median(values), decimals);
  std::string least = Figure(Least(values), decimals);
  // Compared as rounded text: 1.2 and 1.4 without decimals both read "1", which is then shown
  // once.
  return least == median ? median : median + " / " + least;
}

// Column widths count characters, not bytes, so that UTF-8 text lines up.
size_t Width(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

void PrintTable(const std::string& title, const std::vector<Row>& rows) {
  std::vector<Row> all = {{"figure", "TXLIB", "less", "info", "the limit", "goal", "met", "TXLIB before"}};
  all.insert(all.end(), rows.begin(), rows.end());
  bool withBefore = std::any_of(rows.begin(), rows.end(), [](const Row& r) { return !r.before.empty(); });
  // The earlier build is the last field, so stopping at 7 leaves out just that column.
  const int kColumns = withBefore ? 8 : 7;
  size_t w[8] = {};
  auto fields = [](const Row& r) {
    return std::vector<const std::string*>{&r.figure, &r.tarvix, &r.less, &r.info, &r.limit, &r.goal, &r.met,
                                           &r.before};
  };
  for (const Row& r : all) {
    std::vector<const std::string*> f = fields(r);
    for (int i = 0; i < kColumns; ++i) w[i] = std::max(w[i], Width(*f[static_cast<size_t>(i)]));
  }
  auto line = [&](const Row& r) {
    std::vector<const std::string*> f = fields(r);
    std::string out = "|";
    for (int i = 0; i < kColumns; ++i) {
      const std::string& text = *f[static_cast<size_t>(i)];
      // w[i] is the greatest width in the column, so this unsigned difference cannot wrap.
      out += " " + text + std::string(w[i] - Width(text), ' ') + " |";
    }
    std::cout << out << "\n";
  };
  std::cout << "\n" << title << "\n";
  line(all[0]);
  std::string rule = "|";
  for (int i = 0; i < kColumns; ++i) rule += std::string(w[i] + 2, '-') + "|";
  std::cout << rule << "\n";
  for (size_t k = 1; k < all.size(); ++k) line(all[k]);
}

}  // namespace txbench
