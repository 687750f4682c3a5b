#include "link/link_session.h"

#include "link/send_to_robot.h"
#include "link/simulator.h"

namespace kz {

void LinkSession::Close(MotionDocument& document) {
  ClearPoseFile(document, *this);
  CloseSimulator(*this);
}

}  // namespace kz
