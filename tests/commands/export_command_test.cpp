// travo export: the CSV a spreadsheet reads and the JSON a script reads, both from the
// register's own texts.

#include "commands/export_command.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "base/code_page_437.hpp"

namespace travo {
namespace {

YearHeader header_of(int count) {
  YearHeader header;
  header.portfolio_name_r = "SMITH, JOHN";
  header.portfolio_name_p = "O'NEIL";
  header.portfolio_name_rp = "BOTH";
  header.transaction_count = count;
  header.as_at_date = "5 APRIL 1990";
  header.financial_year = "1989/90";
  return header;
}

TransactionRegister register_of(std::initializer_list<Transaction> transactions) {
  TransactionRegister held;
  int j = 0;
  for (const Transaction& t : transactions) held.slot(++j) = t;
  return held;
}

const Transaction sold_by_r{"1001",
                            "MARKS, SPENCER",
                            "14 AUG 1989",
                            "750",
                            "\x9c"
                            "1650",
                            "1000",
                            "2 MAR 1983",
                            " 277",
                            "S",
                            "R",
                            "84.3",
                            " 1373",
                            "115.8",
                            " 1.373",
                            " 1"};
// A reference left empty, a quote turned apostrophe by the save, a loss.
const Transaction sold_by_p{"",     "O'NEIL & CO", "3 SEP 1989", "1000", "1350.75",
                            "1400", "1 DEC 1986",  "-49.25",     "S",    "P",
                            "1",    " 1400",       "1",          " 1",   " 2"};
// From a file edited elsewhere: a double quote in an unquoted field, a line break inside a
// quoted one, an investor that names no portfolio.
const Transaction from_elsewhere{
    "7", "A \"B\" C", "1 FEB\r\n1990", "300",  "999",   "999", "1 FEB 1990", " 0",
    "B", "X",         "119.5",         " 999", "119.5", " 1",  " 3"};

TEST(ExportCsv, AHeaderRowThenOneRowPerTransactionQuotedWhereRfc4180AsksIt) {
  const std::string csv = csv_of(header_of(3), register_of({sold_by_r, sold_by_p, from_elsewhere}));
  EXPECT_EQ(csv,
            "year,as_at_date,portfolio,portfolio_name,event,reference,firm,date,shares,value,"
            "original_cost,original_date,gain,bought_sold,investor,original_rpi,indexed_cost,"
            "rpi,index_allowance\r\n"
            "1989/90,5 APRIL 1990,R,\"SMITH, JOHN\",1,1001,\"MARKS, SPENCER\",14 AUG 1989,750,"
            "£1650,1000,2 MAR 1983,277,S,R,84.3,1373,115.8,1.373\r\n"
            "1989/90,5 APRIL 1990,P,O'NEIL,2,,O'NEIL & CO,3 SEP 1989,1000,1350.75,1400,"
            "1 DEC 1986,-49.25,S,P,1,1400,1,1\r\n"
            "1989/90,5 APRIL 1990,,,3,7,\"A \"\"B\"\" C\",\"1 FEB\r\n1990\",300,999,999,"
            "1 FEB 1990,0,B,X,119.5,999,119.5,1\r\n");
}

TEST(ExportCsv, AnEmptyYearIsItsHeaderRowAlone) {
  const std::string csv = csv_of(header_of(0), register_of({sold_by_r}));
  EXPECT_EQ(csv.find("\r\n"), csv.size() - 2);
}

TEST(ExportJson, TheHeaderAndEveryTextExactlyAsStored) {
  const TransactionRegister held = register_of({sold_by_r, sold_by_p, from_elsewhere});
  const nlohmann::json year = nlohmann::json::parse(json_of(header_of(3), held));
  EXPECT_EQ(year["year"], "1989/90");
  EXPECT_EQ(year["as_at_date"], "5 APRIL 1990");
  EXPECT_EQ(year["portfolio_names"],
            nlohmann::json({{"R", "SMITH, JOHN"}, {"P", "O'NEIL"}, {"RP", "BOTH"}}));
  EXPECT_EQ(year["transaction_count"], 3);
  ASSERT_EQ(year["transactions"].size(), 3u);
  const nlohmann::json& first = year["transactions"][0];
  EXPECT_EQ(first.size(), 15u);
  EXPECT_EQ(first["event"], " 1");
  EXPECT_EQ(first["firm"], "MARKS, SPENCER");
  EXPECT_EQ(first["value"], "£1650");
  EXPECT_EQ(first["gain"], " 277");
  EXPECT_EQ(first["index_allowance"], " 1.373");
  EXPECT_EQ(year["transactions"][1]["reference"], "");
  EXPECT_EQ(year["transactions"][2]["firm"], "A \"B\" C");
  EXPECT_EQ(year["transactions"][2]["date"], "1 FEB\r\n1990");
}

TEST(ExportJson, EveryByteIsOneCharacterAndComesBackAsItWas) {
  Transaction all_bytes;
  for (int byte = 1; byte <= 255; ++byte) all_bytes.firm += static_cast<char>(byte);
  const nlohmann::json year =
      nlohmann::json::parse(json_of(header_of(1), register_of({all_bytes})));
  const std::string firm = year["transactions"][0]["firm"];
  std::string back;
  for (std::size_t at = 0; at < firm.size();) {
    const auto length =
        static_cast<std::size_t>(utf8_length_of_lead(static_cast<unsigned char>(firm[at])));
    ASSERT_GT(length, 0u);
    const std::optional<char32_t> character = code_point_of_utf8(firm.substr(at, length));
    ASSERT_TRUE(character.has_value());
    // A control character is its own byte; any other is the glyph of exactly one byte.
    std::string bytes_with_it;
    for (int byte = 1; byte <= 255; ++byte) {
      const bool control = byte < 0x20 || byte == 0x7F;
      const char32_t shown = control ? static_cast<char32_t>(byte)
                                     : code_point_of_cp437(static_cast<unsigned char>(byte));
      if (shown == *character) bytes_with_it += static_cast<char>(byte);
    }
    EXPECT_EQ(bytes_with_it.size(), 1u) << "U+" << std::hex << static_cast<int>(*character);
    back += bytes_with_it;
    at += length;
  }
  EXPECT_EQ(back, all_bytes.firm);
}

}  // namespace
}  // namespace travo
