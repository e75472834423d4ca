#pragma once
// The register of one financial year: 90 slots of transactions, numbered 1 to 90, and the
// shared variables of the run.

#include <array>
#include <string>

#include "numbers/numbers.hpp"

namespace travo {

inline constexpr int max_transactions = 90;

// The fifteen texts of a transaction, in their declared order. Numbers are held as the texts
// that number_text gives.
struct Transaction {
  std::string ref_no;
  std::string firm;
  std::string trans_date;
  std::string shares;
  std::string value;
  std::string orig_cost;
  std::string orig_date;
  std::string gain_text;
  std::string bought_sold;
  std::string investor;
  std::string orig_rpi;
  std::string indexed_cost_text;
  std::string trans_rpi;
  std::string index_allowance_text;
  std::string event_no;

  friend bool operator==(const Transaction&, const Transaction&) = default;
};

// Copies the fourteen texts that move with a record when transactions are renumbered; the
// event number stays with its slot.
void move_record_texts(const Transaction& from, Transaction& to);

// The figures worked out for the transaction being entered or amended.
struct WorkingValues {
  single gain = 0;
  single orig_rpi_value = 0;
  single indexed_cost = 0;
  single trans_rpi_value = 0;
  single index_allowance = 0;
  single event_no_value = 0;
};

class TransactionRegister {
 public:
  // Slot j, 1 to 90. Any other number raises failure 9: nothing ever reaches past the table.
  Transaction& slot(int j);
  const Transaction& slot(int j) const;

 private:
  std::array<Transaction, max_transactions> slots_{};
};

struct SharedState {
  std::string portfolio_name_r;
  std::string portfolio_name_p;
  std::string portfolio_name_rp;
  int transaction_count = 0;
  int batch_count = 0;
  std::string as_at_date;
  std::string financial_year;
  std::string data_dir;
};

enum class SlotWanted { first, last };

// The slot among 1 to transaction_count whose event number reads number_text(number), the
// first or the last of them; 0 when none does.
int find_slot(const TransactionRegister& transactions, int transaction_count, single number,
              SlotWanted wanted);

}  // namespace travo
