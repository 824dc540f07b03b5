#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace orv {

// Turkish name order: letters by the alphabet "aâbcçdefgğhıiîjklmnoöpqrsştuûüvwxyz"
// (I folds to ı, İ to i; â, î, û weigh as a, i, u), every other character after the
// letters by its code point, and runs of ASCII digits by their value. Texts whose
// tokens tie are ordered by their bytes, so only identical texts compare equal.
//
// Any bytes are accepted: an ill-formed UTF-8 sequence reads as U+FFFD (one per
// maximal ill-formed subpart). Nothing here allocates or throws, which matters
// because the comparison runs inside SQLite's collation callback.
//
// Returns -1, 0 or 1.
int compare_tr(std::string_view a, std::string_view b) noexcept;

struct CollationToken {
  enum class Kind { Number, Character };
  Kind kind = Kind::Character;
  std::string digits;       // Number: the run of ASCII digits without leading '0's
  char32_t character = 0;   // Character: the character as written, before folding

  friend bool operator==(const CollationToken&, const CollationToken&) = default;
};

// The tokens compare_tr compares: the text trimmed of Unicode White_Space, split into
// number tokens (maximal ASCII digit runs) and one character token per character.
std::vector<CollationToken> collation_tokens(std::string_view text);

// The weight of one character after Turkish case folding: 2 + 2k for the letter at
// position k of the alphabet, code point + 1000 for everything else.
std::uint32_t collation_weight(char32_t c) noexcept;

// Registers compare_tr as the collation "TR" on the connection, so that SQL can say
// `ORDER BY name COLLATE TR`. Returns the SQLite result code.
int register_tr_collation(sqlite3* db);

}  // namespace orv
