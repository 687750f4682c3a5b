#include "model/motion_document.h"

namespace kz {

MotionDocument::MotionDocument(std::string path) : iniPath(std::move(path)) {
  const Settings file = settings();
  kazoModel = file.ReadInt(setting::kKazoModel);
  maxPose = file.ReadInt(setting::kMaxPose);
}

}  // namespace kz
