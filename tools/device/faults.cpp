/*
 * Turns each fault kind into a function that edits a Transmission in place, and gathers them in
 * one table, kFaults, that the help listing, name lookup and application all read. ParseFaultRule
 * turns a KIND:CODE argument into a FaultRule through FindFault and ParseCode. ApplyFaults then
 * runs, for one request, the apply function of each matching rule in the order the rules are
 * given, so a later fault works on the bytes, delays and flags an earlier one left. The byte
 * faults treat the answer as a frame, and rebuild or reseal it where a correct checksum must
 * survive the change.
 */
#include "device/faults.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "link/frame.h"

namespace zal::sim {
namespace {

// The answers these work on are frames: code (2 bytes), length, payload, checksum. Faults
// can follow one another, so each copes with whatever an earlier one left.

// The payload bytes that came before the last byte, at most as many as the length byte says.
std::size_t PayloadLength(const std::vector<std::uint8_t>& b) {
  // Fewer bytes than a frame's fixed part leave no room for payload, so the answer is 0 and the
  // length byte is not read.
  if (b.size() < kFrameOverhead) return 0;
  // The length byte is capped by the bytes actually present, so a frame that an earlier fault cut
  // short reports only what it still holds.
  return std::min<std::size_t>(FrameView(b).length(), b.size() - kFrameOverhead);
}

// A frame of the answer's code with `payloadBytes` payload bytes: the first of those the
// answer carried before its checksum, then zeros.
std::vector<std::uint8_t> Reframe(const std::vector<std::uint8_t>& b, std::size_t payloadBytes) {
  // Takes at most the payload bytes that are present, so asking for more than the answer had never
  // reads past it.
  const auto payload = FrameView(b).payload().first(std::min(payloadBytes, PayloadLength(b)));
  std::vector<std::uint8_t> padded(payload.begin(), payload.end());
  // Pads with zeros up to the requested count: with 9 requested and 2 present, seven zeros follow.
  padded.resize(payloadBytes, 0);
  // BuildFrame writes a fresh length byte and checksum, so the result is well-formed whatever
  // state the input frame was in.
  const Frame frame = BuildFrame(FrameView(b).code(), padded);
  return {frame.view().begin(), frame.view().end()};
}

void Reseal(std::vector<std::uint8_t>& b) {
  if (b.empty()) return;
  // Recomputes the last byte as the checksum of every byte before it, after a change to the code
  // or payload.
  b.back() = Checksum(std::span(b).first(b.size() - 1));
}

void Silent(Transmission& t, const FaultContext&) { t.bytes.clear(); }

void BadChecksum(Transmission& t, const FaultContext&) {
  // Adds one modulo 256 (0xFF becomes 0x00), so the checksum is wrong but the frame keeps its
  // length.
  if (!t.bytes.empty()) t.bytes.back() = static_cast<std::uint8_t>(t.bytes.back() + 1);
}

// Inside the payload, or just after the length byte when there is none.
void Short(Transmission& t, const FaultContext&) {
  // Leaves frames under three bytes as they are, since the code and length are not both there yet.
  if (t.bytes.size() < 3) return;
  // Keeps the code, the length and the first half of the payload, rounded down: a four-byte
  // payload leaves 3 + 2 = 5 bytes, and a one- or zero-byte payload leaves 3.
  t.bytes.resize(3 + PayloadLength(t.bytes) / 2);
}

void NoChecksum(Transmission& t, const FaultContext&) {
  if (!t.bytes.empty()) t.bytes.pop_back();
}

// Nine payload bytes (the answer's own, then zeros) under a correct checksum: one more
// than a response may carry.
void Overlong(Transmission& t, const FaultContext&) {
  // Needs at least four bytes, so that a code and a length byte are there to reframe.
  if (t.bytes.size() < 4) return;
  t.bytes = Reframe(t.bytes, 9);
}

// Adds to any delay already set, so two late rules on one code wait twice.
void Late(Transmission& t, const FaultContext& c) { t.firstByteDelay += c.lateDelay; }

// Overwrites rather than adds, so the gap is kTrickleGap however many trickle rules apply.
void Trickle(Transmission& t, const FaultContext&) { t.byteGap = kTrickleGap; }

void Garbage(Transmission& t, const FaultContext&) {
  // The noise goes in front of whatever is there, even an answer that a silent fault emptied.
  t.bytes.insert(t.bytes.begin(), std::begin(kNoise), std::end(kNoise));
}

void Trailing(Transmission& t, const FaultContext&) {
  t.bytes.insert(t.bytes.end(), std::begin(kNoise), std::end(kNoise));
}

void Hangup(Transmission& t, const FaultContext&) {
  // Keeps the first half, rounded down but at least one byte; an empty answer stays empty and
  // still hangs up.
  if (!t.bytes.empty()) t.bytes.resize(std::max<std::size_t>(1, t.bytes.size() / 2));
  t.hangUpAfter = true;
}

// Only the flag changes: the answer goes out as the device built it.
void Forget(Transmission& t, const FaultContext&) { t.keepWrite = false; }

void WrongCode(Transmission& t, const FaultContext& c) {
  // Needs the two code bytes and the length byte in place before it rewrites the code.
  if (t.bytes.size() < 3) return;
  // Derived from the request's code, not the answer's, and it wraps: 0xFFFF becomes 0.
  const auto code = static_cast<std::uint16_t>(c.requestCode + 1);
  // Low byte first: request code 5 gives 6, written as 06 00.
  t.bytes[0] = static_cast<std::uint8_t>(code & 0xFF);
  t.bytes[1] = static_cast<std::uint8_t>(code >> 8);
  // The checksum is redone so that only the code is wrong.
  Reseal(t.bytes);
}

// A well-formed answer with fewer payload bytes than the device's own: the length byte and
// the checksum agree with what is sent.
void Narrow(Transmission& t, const FaultContext& c) {
  if (t.bytes.size() < 4) return;
  // Never widens: a narrowBytes above the payload the answer holds keeps the whole payload, which
  // is still reframed.
  t.bytes = Reframe(t.bytes, std::min(c.narrowBytes, PayloadLength(t.bytes)));
}

// What a loopback plug, or a modem that echoes, sends back; it keeps nothing.
void Echo(Transmission& t, const FaultContext& c) {
  // Replaces whatever earlier faults did to the bytes; timing fields they set stay as they are.
  t.bytes.assign(c.request.begin(), c.request.end());
  t.keepWrite = false;
}

// Every FaultKind appears exactly once here, which Describe relies on; this order is the one
// FaultTable hands out.
constexpr FaultInfo kFaults[] = {
    {FaultKind::Silent, "silent", "no answer at all", "silent:2", &Silent},
    {FaultKind::BadChecksum, "bad-checksum", "the answer's checksum byte is one too high",
     "bad-checksum:0xFFFE", &BadChecksum},
    {FaultKind::Short, "short",
     "the answer stops half-way through its payload (after the length byte when it has none)",
     "short:2", &Short},
    {FaultKind::NoChecksum, "no-checksum", "the answer without its checksum byte", "no-checksum:1",
     &NoChecksum},
    {FaultKind::Overlong, "overlong",
     "length byte 9 and nine payload bytes (the answer's, then zeros), correct checksum",
     "overlong:4", &Overlong},
    {FaultKind::Late, "late", "the first byte comes after --late-ms (default 1500 ms)", "late:2",
     &Late},
    {FaultKind::Trickle, "trickle", "the answer one byte at a time, 200 ms apart", "trickle:0xFFFE",
     &Trickle},
    {FaultKind::Garbage, "garbage", "three stray bytes (A5 5A 3C) before the answer", "garbage:1",
     &Garbage},
    {FaultKind::Trailing, "trailing", "three stray bytes (A5 5A 3C) after the answer",
     "trailing:15", &Trailing},
    {FaultKind::Hangup, "hangup",
     "the first half of the answer, then the line hangs up; a new line opens at once, its path "
     "is printed on a new line of standard output and --link follows it",
     "hangup:258", &Hangup},
    {FaultKind::Forget, "forget", "a write is answered as usual but the device keeps its old value",
     "forget:all", &Forget},
    {FaultKind::WrongCode, "wrong-code",
     "the answer carries the request's code plus one, with a correct checksum", "wrong-code:5",
     &WrongCode},
    {FaultKind::Narrow, "narrow",
     "the answer keeps only its first --narrow-bytes payload bytes (default 0), its length "
     "byte and checksum to match",
     "narrow:15", &Narrow},
    {FaultKind::Echo, "echo",
     "the request comes back byte for byte, as from a loopback plug or an echoing modem; a "
     "write is not kept",
     "echo:all", &Echo},
};

std::optional<std::uint16_t> ParseCode(std::string_view s) {
  int base = 10;
  // A 0x or 0X prefix switches to hexadecimal only when something follows it, so a bare "0x" is
  // left to fail as decimal.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    base = 16;
  }
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  // Rejects an empty string, a partial parse such as "12z", a sign and anything above 65535.
  if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || value > 0xFFFF)
    return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

std::string KindNames() {
  std::string names;
  // Joins the names in table order, with ", " between them, for the unknown-kind message.
  for (const FaultInfo& f : kFaults) names += (names.empty() ? "" : ", ") + std::string(f.name);
  return names;
}

}  // namespace

std::span<const FaultInfo> FaultTable() { return kFaults; }

const FaultInfo& Describe(FaultKind kind) {
  // Dereferenced without a check because kFaults holds every kind.
  return *std::ranges::find(kFaults, kind, &FaultInfo::kind);
}

const FaultInfo* FindFault(std::string_view name) {
  const auto it = std::ranges::find(kFaults, name, &FaultInfo::name);
  // Null for a name not in the table; names must match exactly, case included.
  return it == std::end(kFaults) ? nullptr : it;
}

Result<FaultRule> ParseFaultRule(std::string_view text) {
  const auto refused = [](std::string words) {
    return Error{Error::Kind::BadInput, std::move(words)};
  };
  // Splits at the first colon, so in "short:all" the kind is "short" and everything after the
  // colon is the code text.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos)
    return refused("fault '" + std::string(text) +
                   "' must be KIND:CODE, e.g. silent:2 or short:all");
  const std::string_view kindName = text.substr(0, colon);
  const std::string_view codeText = text.substr(colon + 1);
  const FaultInfo* info = FindFault(kindName);
  if (!info)
    return refused("unknown fault kind '" + std::string(kindName) + "' (kinds: " + KindNames() +
                   ")");
  // "all" gives a rule with no code, which appliesTo treats as every code.
  if (codeText == "all") return FaultRule{info->kind, std::nullopt};
  const std::optional<std::uint16_t> code = ParseCode(codeText);
  if (!code)
    return refused("fault '" + std::string(text) +
                   "': the code must be a number from 0 to 65535 (decimal or 0x hex) or 'all'");
  return FaultRule{info->kind, code};
}

std::string DescribeRule(const FaultRule& rule) {
  std::string text(Describe(rule.kind).name);
  if (!rule.code) return text + " on every code";
  char code[32];
  // The code appears both in decimal and as four hex digits: 258 reads " on code 258 (0x0102)".
  std::snprintf(code, sizeof code, " on code %u (0x%04X)", unsigned{*rule.code},
                unsigned{*rule.code});
  return text + code;
}

std::vector<FaultKind> ApplyFaults(std::span<const FaultRule> rules, const FaultContext& context,
                                   Transmission& transmission) {
  std::vector<FaultKind> applied;
  for (const FaultRule& rule : rules) {
    // Rules for other codes are skipped and not reported.
    if (!rule.appliesTo(context.requestCode)) continue;
    Describe(rule.kind).apply(transmission, context);
    // Recorded after its apply ran, in rule order, duplicates included.
    applied.push_back(rule.kind);
  }
  return applied;
}

}  // namespace zal::sim
