#pragma once
#include <string_view>

// Texts kept per language code in a table whose rows start with a `language`
// field; the first row is the fallback for a code the table does not hold.
namespace language_table {

template <class Table>
const typename Table::value_type& pick(const Table& table, std::string_view language) {
  for (const auto& row : table)
    if (row.language == language) return row;
  return table.front();
}

}  // namespace language_table
