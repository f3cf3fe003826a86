#pragma once
// The comparison's table: one row a figure, a column for each program, the
// limit and the goal, and whether Tarvix meets it. Figures are medians of the
// runs, with the least run beside them where runs differ.
#include <string>
#include <vector>

namespace txbench {

double Median(std::vector<double> values);  // -1 for none
double Least(const std::vector<double>& values);  // -1 for none

// A number with the decimals given; "-" for a missing one (negative).
std::string Figure(double value, int decimals = 0);
// The median, and " / least" behind it where that differs.
std::string Spread(const std::vector<double>& values, int decimals = 0);

struct Row {
  std::string figure, tarvix, less, info, limit, goal, met;
  std::string before = {};  // an earlier build of TXLIB, measured in the same runs (tx_compare --before)
};

// The column of the earlier build is there when some row has a figure in it.

void PrintTable(const std::string& title, const std::vector<Row>& rows);

}  // namespace txbench
