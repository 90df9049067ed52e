#include "platform/serial/hardware_id.h"

#include <cctype>
#include <vector>

namespace zal {
namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// "VID_0403" -> "0403"; empty unless four hex digits follow the tag.
std::string HexField(std::string_view part, std::string_view tag) {
  if (!StartsWithNoCase(part, tag) || part.size() != tag.size() + 4) return {};
  std::string digits;
  for (char c : part.substr(tag.size())) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
    digits += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return digits;
}

// The vendor and product ids among `fields` ("VID_0403", "PID_6001", "REV_0600").
bool ReadIds(const std::vector<std::string_view>& fields, HardwareIdentity& out) {
  for (std::string_view f : fields) {
    if (std::string v = HexField(f, "VID_"); !v.empty()) out.vendorId = v;
    if (std::string p = HexField(f, "PID_"); !p.empty()) out.productId = p;
  }
  return !out.vendorId.empty() && !out.productId.empty();
}

}  // namespace

HardwareIdentity ParseHardwareId(std::string_view id) {
  const std::vector<std::string_view> parts = Split(id, '\\');
  if (parts.size() < 2) return {};
  HardwareIdentity out;
  if (StartsWithNoCase(parts[0], "FTDIBUS")) {
    const std::vector<std::string_view> fields = Split(parts[1], '+');
    if (!ReadIds(fields, out)) return {};
    // The third field is the serial number with the port's letter after it.
    if (fields.size() >= 3 && fields[2].size() >= 2 &&
        std::isupper(static_cast<unsigned char>(fields[2].back())))
      out.serial = fields[2].substr(0, fields[2].size() - 1);
    return out;
  }
  if (!StartsWithNoCase(parts[0], "USB")) return {};
  if (!ReadIds(Split(parts[1], '&'), out)) return {};
  // A serial number has no '&': Windows joins the parts of the ids it makes up with it.
  if (parts.size() >= 3 && !parts[2].empty() && parts[2].find('&') == std::string_view::npos)
    out.serial = parts[2];
  return out;
}

}  // namespace zal
