/*
 * Keeps the process-wide message sink in an atomic pointer and falls back to a static
 * standard-error sink while none is set; ShowUserMessage always goes through AppMessageSink.
 */
#include "platform/system/message_sink.h"

#include <atomic>
#include <cstdio>

namespace zal {
namespace {
StderrMessageSink g_stderrSink;
std::atomic<IMessageSink*> g_sink{nullptr};
}  // namespace

void StderrMessageSink::Show(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}

IMessageSink& AppMessageSink() {
  IMessageSink* sink = g_sink.load();
  return sink ? *sink : g_stderrSink;
}

void SetAppMessageSink(IMessageSink* sink) { g_sink.store(sink); }

void ShowUserMessage(const std::string& text) { AppMessageSink().Show(text); }

}  // namespace zal
