// What a screen reader hears of a control beyond what Windows tells itself: its name where
// its label would mislead, and its description (a number field's unit and range). Set
// through Active Accessibility's property service, or, in a test, into a recorder.
#pragma once

#include <functional>
#include <string>

namespace zal {

enum class AccessibleText { Name, Description };

/// Annotates control `hwnd`; false when the service is missing or refused.
bool AnnotateControl(void* hwnd, AccessibleText what, const std::string& text);

/// Where annotations go instead of the service while set (tests); an empty function puts
/// the service back.
using AnnotationRecorder =
    std::function<void(void* hwnd, AccessibleText what, const std::string& text)>;
void RecordAnnotations(AnnotationRecorder recorder);

}  // namespace zal
