// The table of plan files that the wizard page's parser reads too (tests/page/batch_plan_table.test.js):
// the same rows and the same English error texts, so that the two cannot drift apart.
#include "cli/plan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

const std::string kData = LAUNARA_TEST_DATA;

// Binary mode hands the parser the line endings as they are in the file. A path that cannot be
// opened gives an empty string.
std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An empty field becomes "-", so each value keeps its place: an address and mask alone end in "- -
// -".
std::string RowText(const cli::PlanRow &row) {
  if (row.dhcp)
    return row.mac + " DHCP";
  std::string out = row.mac;
  for (const auto *field :
       {&row.target.ip, &row.target.mask, &row.target.gateway, &row.target.dns1, &row.target.dns2})
    out += " " + (field->empty() ? std::string("-") : *field);
  return out;
}

TEST(PlanTable, EveryPlanGetsThePagesVerdict) {
  const auto table = nlohmann::json::parse(ReadFile(kData + "/batch_plans.json"));
  std::vector<cli::ListedCamera> listed;
  for (const auto &c : table["listed"])
    listed.push_back({c["mac"], c["label"], c["ip"]});
  const auto &d = table["defaults"];
  // The address itself stays empty: defaults fill only what cameras can share.
  const cli::AddressSettings defaults{"", d["mask"], d["gateway"], d["dns1"], d["dns2"]};
  std::vector<std::uint32_t> own;
  for (const auto &ip : table["own"])
    own.push_back(cli::ParseIPv4(ip).value());
  // Without this, an empty table would pass with nothing checked.
  ASSERT_FALSE(table["cases"].empty());
  for (const auto &c : table["cases"]) {
    const std::string file = c["file"];
    SCOPED_TRACE(file);
    // A case may bring its own choice of cameras; otherwise the table's applies.
    const std::vector<std::string> chosen = c.value("chosen", table["chosen"]);
    const auto plan =
        cli::ParseAddressFile(ReadFile(kData + "/plans/" + file), listed, chosen, defaults, own);
    std::vector<std::string> errors;
    for (const auto &e : plan.errors)
      errors.push_back(cli::LineErrorText(e));
    EXPECT_EQ(errors, c["errors"].get<std::vector<std::string>>());
    // Errors are compared for every case, in order; rows only where the case lists them.
    if (c.contains("rows")) {
      std::vector<std::string> rows;
      for (const auto &r : plan.rows)
        rows.push_back(RowText(r));
      EXPECT_EQ(rows, c["rows"].get<std::vector<std::string>>());
    }
  }
}

} // namespace
