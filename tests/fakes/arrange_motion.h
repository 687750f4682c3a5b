#pragma once

#include <string>
#include <utility>

#include "model/edit_session.h"
#include "model/motion_document.h"

namespace kz::testing {

// A test's arrangement of the session: a copy of its motion, pose shown and
// file to change, put back whole when the arrangement ends (at the end of
// the statement for a temporary), as the file's contents unless the test
// asks for unsaved edits. Tests arrange through the session's own edit so
// that nothing else ever writes the motion.
class ArrangeMotion {
 public:
  explicit ArrangeMotion(MotionDocument& document, FileMark mark = FileMark::kSaved)
      : motion_(document.session.motion()),
        shown_(document.session.currentPose()),
        file_(document.session.file()),
        document_(document),
        mark_(mark) {}
  ~ArrangeMotion() { document_.session.PutMotion(std::move(motion_), shown_, file_, mark_); }
  ArrangeMotion(const ArrangeMotion&) = delete;
  ArrangeMotion& operator=(const ArrangeMotion&) = delete;

  Motion& motion() { return motion_; }
  int& shown() { return shown_; }
  std::string& file() { return file_; }
  Pose& pose(int index) { return motion_.poses[static_cast<std::size_t>(index)]; }
  Pose& current() { return pose(shown_); }

 private:
  Motion motion_;
  int shown_;
  std::string file_;
  MotionDocument& document_;
  FileMark mark_;
};

// The motion as it stands is what its file holds / differs from it.
inline void MarkAsSaved(MotionDocument& document) { ArrangeMotion arrange(document); }
inline void MarkUnsaved(MotionDocument& document) {
  ArrangeMotion arrange(document, FileMark::kUnsaved);
}

}  // namespace kz::testing
