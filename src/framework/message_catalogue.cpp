/*
 * Parses a gettext .mo image into a map from English text to translation, checking every table and
 * string against the buffer before reading it. FromFile reads a file in blocks, up to a size
 * limit, and passes the bytes to FromMo; Find looks texts up without building a key string.
 */
#include "framework/message_catalogue.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace zal {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;
constexpr std::size_t kMaxFileSize = 16u << 20;

// Bytes 01 02 03 04 give 0x04030201 little-endian and 0x01020304 big-endian; the caller keeps at+4
// within bytes.
std::uint32_t Word(std::string_view bytes, std::size_t at, bool bigEndian) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    const auto b =
        static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(bigEndian ? i : 3 - i)]);
    v = (v << 8) | b;
  }
  return v;
}

Error Unreadable() { return {Error::Kind::Io, "cannot be read"}; }

}  // namespace

Result<MessageCatalogue> MessageCatalogue::FromMo(std::string_view bytes) {
  if (bytes.size() < 28) return BadInput("too short for a catalogue");
  // Read little-endian, the magic equals kMagicSwapped exactly when the file was written
  // big-endian.
  const std::uint32_t magic = Word(bytes, 0, false);
  if (magic != kMagic && magic != kMagicSwapped) return BadInput("not a gettext catalogue");
  const bool bigEndian = magic == kMagicSwapped;
  const std::uint32_t count = Word(bytes, 8, bigEndian);
  const std::uint64_t originals = Word(bytes, 12, bigEndian),
                      translations = Word(bytes, 16, bigEndian);
  // Summed in 64 bits so large offsets or counts cannot wrap; the header words read here lie
  // within the 28 bytes checked above.
  if (originals + 8ull * count > bytes.size() || translations + 8ull * count > bytes.size())
    return BadInput("its tables run past its end");

  // A string of the table at `table`, entry `i`: its length, then its offset; the byte after
  // it is a NUL.
  const auto text = [&](std::uint64_t table, std::uint32_t i) -> std::optional<std::string_view> {
    const std::uint64_t length = Word(bytes, table + 8ull * i, bigEndian);
    const std::uint64_t offset = Word(bytes, table + 8ull * i + 4, bigEndian);
    // Using >= also makes sure the terminating NUL itself lies inside the buffer.
    if (offset + length >= bytes.size() || bytes[offset + length] != '\0') return std::nullopt;
    return bytes.substr(offset, length);
  };
  MessageCatalogue catalogue;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto english = text(originals, i), translated = text(translations, i);
    if (!english || !translated) return BadInput("a text runs past its end");
    // The header (the empty English text) and plural forms are not texts of the program.
    if (english->empty() || english->find('\0') != std::string_view::npos) continue;
    // Untranslated entries are left out, so Find returns null for them and the caller keeps the
    // English.
    if (translated->empty()) continue;
    catalogue.m_texts.emplace(*english, *translated);
  }
  return catalogue;
}

Result<MessageCatalogue> MessageCatalogue::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Unreadable();
  std::string bytes;
  char buffer[4096];
  // The last partial block makes read fail but still leaves gcount bytes, so it is appended before
  // the loop ends.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxFileSize) return BadInput("too large for a catalogue");
  }
  if (in.bad()) return Unreadable();
  return FromMo(bytes);
}

const std::string* MessageCatalogue::Find(std::string_view english) const {
  const auto it = m_texts.find(english);
  return it == m_texts.end() ? nullptr : &it->second;
}

}  // namespace zal
