// The help viewer on Windows: the HTML manual in the program that opens .html files, at
// the topic's anchor. The shell itself is no help there: handed a file URL with an anchor,
// it looks for a file named with the anchor (Wine) or drops the anchor (Windows), so the
// association's command is run with the URL instead.
#pragma once

#include <string>

namespace zal {

/// The file URL of the absolute Windows path `path` (C:\dir\a b.html gives
/// file:///C:/dir/a%20b.html), with the characters that would end the path or the URL on a
/// command line ('#', '?', '%', blanks, quotes and control characters) percent-encoded.
std::wstring FileUrl(const std::wstring& path);

/// The command line that opens `url` by the command an association gives, such as
/// `"C:\Programs\browser.exe" "%1"`: %1 and %L stand for the URL, %* for nothing; where the
/// command has no place for it, the URL is added at the end in quotes.
std::wstring OpenCommandLine(const std::wstring& command, const std::wstring& url);

}  // namespace zal
