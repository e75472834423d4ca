/*
 * Makes transactions whose fields depend only on the number j, so a test can rebuild the one it
 * expects to find in a slot. The portfolio kind starts from the figured kind and changes two
 * fields, and fill_register takes any of these makers as a function pointer.
 */
#include "testkit/sample_register.hpp"

#include <string>

#include "numbers/numbers.hpp"

namespace travo::testkit {

Transaction figured_transaction(int j) {
  const std::string n = std::to_string(j);
  Transaction t;
  t.ref_no = "REF" + n;
  t.firm = "FIRM " + n;
  t.trans_date = "1 MAY 1989";
  t.shares = "100";
  t.value = "200";
  t.orig_cost = "100";
  t.orig_date = "1 JAN 1985";
  // The figures agree with each other: 100 × 1.299 = 129.9 indexed cost, and 200 − 129.9 = 70.1
  // gain.
  t.gain_text = " 70.1";
  t.bought_sold = "S";
  t.investor = "R";
  t.orig_rpi = "100";
  t.indexed_cost_text = " 129.9";
  t.trans_rpi = "130";
  t.index_allowance_text = " 1.299";
  t.event_no = number_text(static_cast<single>(j));
  return t;
}

Transaction lower_case_transaction(int j) {
  const std::string n = std::to_string(j);
  Transaction t;
  t.event_no = " " + n;
  t.ref_no = "ref" + n;
  t.firm = j % 3 == 0 ? "smith, jones" : "acme " + n;
  t.trans_date = "12 may 1989";
  t.shares = "100 ord";
  // The literal is split because a hex escape takes in all hex digits that follow, and would
  // swallow the 250.
  t.value = j % 7 == 0 ? "\x9C"
                         "250.5"
                       : "250.5";
  t.orig_cost = "200";
  t.orig_date = "1 jan 1985";
  t.gain_text = j % 2 == 0 ? "-12.5" : " 50";
  t.bought_sold = j % 2 == 0 ? "b" : "s";
  t.investor = j % 3 == 0 ? "rp" : (j % 3 == 1 ? "r" : "p");
  // At j = 4 only this text is empty, at j = 5 only trans_rpi, at j = 20 both.
  t.orig_rpi = j % 4 == 0 ? "" : "94.6";
  t.indexed_cost_text = " 243.8";
  t.trans_rpi = j % 5 == 0 ? "" : "115.4";
  t.index_allowance_text = " .219";
  return t;
}

Transaction portfolio_transaction(int j) {
  Transaction t = figured_transaction(j);
  static constexpr const char* investors[] = {"R", "P", "RP"};
  t.investor = investors[j % 3];
  t.bought_sold = j % 2 == 1 ? "S" : "B";
  return t;
}

void fill_register(Session& session, int count, Transaction (*transaction)(int)) {
  for (int j = 1; j <= count; ++j) session.transactions.slot(j) = transaction(j);
  session.header.transaction_count = count;
}

}  // namespace travo::testkit
