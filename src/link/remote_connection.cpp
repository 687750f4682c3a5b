#include "link/remote_connection.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "formats/records.h"
#include "link/flashair.h"
#include "link/send_to_robot.h"
#include "platform/card_io.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace kz {
namespace {

constexpr std::size_t kListingCapacity = 4096;
constexpr const char* kListingPath = "command.cgi?op=100&DIR=/";

// The robot's main program that runs the remote connection, as the card's
// listing names it (UTF-8).
constexpr std::string_view kMainProgramFile =
    "main5_InitFlag確認補完無し_シーン1固定0415_test2.KM4";

// The card's folder ADDON and a file in it. A card folder typed without its
// final separator names the same folder, as for the record files.
std::string AddonFolder(const std::string& cardFolder) {
  return JoinPath(cardFolder, kAddonFolderName);
}
std::string AddonPath(const std::string& cardFolder, std::string_view name) {
  return JoinPath(AddonFolder(cardFolder), name);
}

// The folder above the one that holds the picked file, with its final
// separator: the file's folder is taken to be ADDON, unchecked.
std::string CardFolderOf(const std::string& remoteFile) {
  const std::string addon = FolderOf(remoteFile);
  if (addon.empty()) return std::string();
  return FolderOf(std::string_view(addon).substr(0, addon.size() - 1));
}

void RememberCardFolder(MotionDocument& document) {
  document.settings().WriteText(setting::kCardFolder, document.cardFolder);
}

// The size the listing gives the main program: the decimal number one
// character after its name; 0 when the name is not listed.
int MainProgramSize(std::string_view listing) {
  const std::size_t at = listing.find(kMainProgramFile);
  if (at == std::string_view::npos) return 0;
  const std::size_t sizeAt = at + kMainProgramFile.size() + 1;
  if (sizeAt >= listing.size()) return 0;
  // A copy ends the number where the listing ends.
  const std::string rest(listing.substr(sizeAt, 32));
  const long size = std::strtol(rest.c_str(), nullptr, 10);
  if (size > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (size < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(size);
}

// Model 2 starts from an empty capture and a first pose: travel time 60,
// torque 80 and servo ID 2 at 9999, or only the power byte when the servos
// keep their power.
std::string FirstModelTwoPose(bool powerCheck) {
  std::string record(kPoseRecordSize, '\0');
  if (powerCheck) {
    record[0] = 0x01;
  } else {
    record[0] = 0x3C;
    record[1] = 0x50;
    record[2] = 0x0F;
    record[3] = 0x27;
  }
  return record;
}

// Failures go unreported: the opening command that follows tells whether the
// card can be written. Only a card that does not answer at all ends it at
// once, so that the window waits for a silent card once, not three times.
LinkResult PrepareModelTwo(const ConnectRequest& request) {
  const std::string empty(kCaptureRecordSize, '\0');
  const std::string pose = FirstModelTwoPose(request.powerCheck);
  if (request.useFlashAir) {
    if (LinkResult sent = FlashAirUpload(request.card, kCaptureFileName, empty); sent.unanswered())
      return sent;
    if (LinkResult sent = FlashAirUpload(request.card, kPoseFileName, pose); sent.unanswered())
      return sent;
  } else {
    WriteCardFile(AddonPath(request.cardFolder, kCaptureFileName), empty, CardWrite::kCreate);
    WriteCardFile(AddonPath(request.cardFolder, kPoseFileName), pose, CardWrite::kCreate);
  }
  return {};
}

}  // namespace

std::string RemoteFilePath(const std::string& cardFolder) {
  return AddonPath(cardFolder, kCommandFileName);
}

void TakeRemoteFile(MotionDocument& document, const std::string& remoteFile) {
  document.cardFolder = CardFolderOf(remoteFile);
  RememberCardFolder(document);
}

void RecallCardFolder(MotionDocument& document) {
  if (document.cardFolder.empty())
    document.cardFolder = document.settings().ReadText(setting::kCardFolder);
}

LinkResult CardFolderUsable(const MotionDocument& document) {
  // An empty folder would send the check to the working folder.
  if (!document.cardFolder.empty() && FolderExists(AddonFolder(document.cardFolder))) return {};
  return Failed(LinkFault::kCardFolderMissing);
}

LinkResult ProbeFlashAirCard(MotionDocument& document) {
  const FlashAirCard card = FlashAirCardOf(document);
  std::string listing;
  LinkResult listed = FlashAirGet(card, kListingPath, listing, kListingCapacity);
  document.linkFailed = !listed;
  if (!listed) return listed;
  // Only the start of a long listing is searched.
  if (listing.size() > kListingCapacity) listing.resize(kListingCapacity);
  const int size = MainProgramSize(listing);
  const int stockSize = document.settings().ReadInt(setting::kMainProgramSize);
  if (document.kazoModel == 1 && (size == 0 || size == stockSize))
    return Failed(LinkFault::kStockMainProgram);
  std::string addon;
  // Most likely the card has no ADDON.
  LinkResult addonListed =
      FlashAirGet(card, std::string(kListingPath) + kAddonFolderName, addon, kListingCapacity);
  if (!addonListed) {
    LinkFailure failure = Failed(LinkFault::kCardHasNoAddon);
    failure.cause = std::make_shared<const LinkFailure>(addonListed.failure());
    return failure;
  }
  document.useFlashAir = true;
  document.settings().WriteBool(setting::kFlashAir, true);
  return {};
}

LinkResult PrepareConnect(const MotionDocument& document, const LinkSession& link,
                          ConnectRequest& request) {
  request.prepareModelTwo = document.kazoModel == 2 && !link.simulator.process;
  request.useFlashAir = document.useFlashAir;
  request.card = FlashAirCardOf(document);
  request.cardFolder = document.cardFolder;
  request.powerCheck = document.powerCheck;
  const int command =
      document.powerCheck && document.kazoModel == 1 ? kCommandConnectPower : kCommandConnect;
  return PrepareRecord(document, link, command, request.command);
}

LinkResult RunConnect(const ConnectRequest& request, const SleepFunction& sleep) {
  if (request.prepareModelTwo) {
    if (LinkResult prepared = PrepareModelTwo(request); !prepared) return prepared;
  }
  return WriteRecord(request.command, sleep);
}

LinkResult ConnectRemote(MotionDocument& document, const LinkSession& link,
                         const SleepFunction& sleep) {
  ConnectRequest request;
  if (LinkResult prepared = PrepareConnect(document, link, request); !prepared) return prepared;
  LinkResult connected = RunConnect(request, sleep);
  FollowRecordWrite(document, connected);
  return connected;
}

void CloseRemoteConnection(MotionDocument& document, const LinkSession& link) {
  document.playing = false;
  document.linkFailed = false;
  ClearPoseFile(document, link);
}

}  // namespace kz
