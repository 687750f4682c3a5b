#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/motion_document.h"
#include "model/pose.h"
#include "ui/editor_ui.h"

namespace kz {

// The main window's number fields that the user types values into: the
// pose's times and servos, and the loop count. A field's text is taken
// into the motion on its own, when the user leaves the field or a command
// runs; text that cannot be taken stays in its field, marked, and is never
// taken, not even in part.

// A number field and the range its spin keeps.
struct FieldRange {
  int field;
  int spin;
  int lower;
  int upper;
};

// The travel, hold and start times, then the 20 servo fields, in the order
// the user tabs through them. The travel time's least value follows the
// speed check.
std::vector<FieldRange> PoseFieldRanges(const MotionDocument& document);
FieldRange LoopCountRange();
// The fields that hold the motion's values now: the pose fields while a
// pose is shown, and the loop count.
std::vector<FieldRange> TypedFieldRanges(const MotionDocument& document);

// The value `text` gives a field of `range` that shows `held`: a whole
// number within the range, or `held` itself whatever it is (a value read
// from a file stays as it is until it is retyped). Nullopt when the text
// cannot be taken.
std::optional<int> AcceptedValue(const std::string& text, const FieldRange& range, int held);

// Takes every typed field whose text can be taken into the motion and
// leaves the others as the motion holds them. True when the motion changed.
bool TakeTypedValues(MotionDocument& document, const Controls& controls);

// The typed fields whose text cannot be taken, in tab order.
std::vector<FieldRange> RefusedFields(const MotionDocument& document, const Controls& controls);
// Whether some typed field shows other than what the motion holds: typed
// and not taken yet, or refused.
bool FieldsDifferFromMotion(const MotionDocument& document, const Controls& controls);
// Marks every refused field with its name and range and clears the mark of
// every other number field of the window.
void MarkRefusedFields(const MotionDocument& document, Controls& controls);
// Shows again what the motion holds in each refused field; false when there
// was none.
bool DropRefusedText(const MotionDocument& document, Controls& controls);

// The motion as the window shows it: each typed field whose text can be
// taken gives its value, a field whose text cannot gives the motion's own.
Motion MotionAsTyped(const MotionDocument& document, const Controls& controls);

// True when each of `ranges` holds text that can be taken. Otherwise names
// the first field that does not and its range (message 203), focuses it and
// returns false.
bool CheckTypedFields(const MotionDocument& document, EditorUi& ui,
                      const std::vector<FieldRange>& ranges);
// CheckTypedFields on the pose fields; true without a pose.
bool CheckTypedPoseValues(const MotionDocument& document, EditorUi& ui);

}  // namespace kz
