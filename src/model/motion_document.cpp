/*
 * Builds the document on shared settings. iniPath is declared before settings_, so the path is
 * copied before the settings are moved.
 */
#include "model/motion_document.h"

namespace kz {

MotionDocument::MotionDocument(Settings settings)
    : iniPath(settings.path()), settings_(std::make_shared<Settings>(std::move(settings))) {
  kazoModel = settings_->ReadInt(setting::kKazoModel);
  maxPose = settings_->ReadInt(setting::kMaxPose);
}

MotionDocument::MotionDocument(std::string iniPath)
    : MotionDocument(Settings(std::move(iniPath))) {}

}  // namespace kz
