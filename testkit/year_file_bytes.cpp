#include "testkit/year_file_bytes.hpp"

namespace travo::testkit {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string transaction_lines(const Transaction& t) {
  return quoted(t.event_no) + "," + quoted(t.ref_no) + "," + quoted(t.firm) + "," +
         quoted(t.trans_date) + "," + quoted(t.shares) + "," + quoted(t.value) + "," +
         quoted(t.orig_cost) + "," + quoted(t.orig_date) + "," + quoted(t.gain_text) + "\r\n" +
         quoted(t.bought_sold) + "," + quoted(t.investor) + "," + quoted(t.orig_rpi) + "," +
         quoted(t.indexed_cost_text) + "," + quoted(t.trans_rpi) + "," +
         quoted(t.index_allowance_text) + "\r\n";
}

std::string year_file_of(const std::vector<Transaction>& transactions,
                         const std::string& as_at_date, const std::string& year) {
  std::string file = "\"R\",\"P\",\"RP\"," + std::to_string(transactions.size()) + "," +
                     quoted(as_at_date) + "," + quoted(year) + "\r\n";
  for (const Transaction& t : transactions) file += transaction_lines(t);
  return file;
}

}  // namespace travo::testkit
