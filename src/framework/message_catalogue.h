// A compiled gettext catalogue (.mo) read into memory: each English text and its
// translation. The .mo layout (a header of seven 32-bit words, then two tables of length
// and offset pairs pointing at NUL-terminated strings) is the one GNU gettext documents.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/system/result.h"

namespace zal {

class MessageCatalogue {
 public:
  /// The catalogue in the bytes of a .mo file, in either byte order; an error (BadInput)
  /// saying why they are not one (too short, wrong magic number, a table or string beyond
  /// the end).
  static Result<MessageCatalogue> FromMo(std::string_view bytes);
  /// The same for the file at `path`; an error (Io) too when it cannot be read.
  static Result<MessageCatalogue> FromFile(const std::string& path);

  /// The translation of `english`; null when the catalogue has none (or an empty one).
  const std::string* Find(std::string_view english) const;
  std::size_t size() const { return m_texts.size(); }

 private:
  std::map<std::string, std::string, std::less<>> m_texts;
};

}  // namespace zal
