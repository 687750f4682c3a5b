/*
 * Checks a servo run moment by moment for balance, self-collision, servo range and servo speed,
 * and answers what the preview needs at a single moment. RunWalker steps through the run in rising
 * order and places the figure on the floor. It recomputes the pose, centre of mass, support
 * polygon and overlapping solids only when the servo angles change. Checker drives one RunWalker
 * over every moment of the run. It reports collisions, limits and speeds at once, but balance
 * kAccelerationSpan moments late, through a window of Moments, because the zero-moment point needs
 * the centre of mass ahead of it. Every finding passes through FindingMerger, which joins
 * consecutive moments into one finding. RunBalance keeps a Walk with its own window, walking on
 * for a later moment and starting again from moment 0 for an earlier one.
 */
#include "figure/physical_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "figure/self_collision.h"
#include "platform/text_encoding.h"

namespace kz {
namespace {

// The centre of mass's acceleration is estimated over this many moments
// either side (a tenth of a second): about the time a hobby servo takes to
// get up to speed, where the timeline's straight moves would turn at once
// and give every start and stop an endless acceleration.
constexpr int kAccelerationSpan = 6;

// A run longer than a few minutes that fails at every other moment would
// otherwise pile up findings without end; nobody reads past these.
constexpr std::size_t kMostFindings = 10'000;

// A point this close outside the support polygon is on its edge.
constexpr double kOnTheEdgeMm = 1e-6;

using P = FigurePart;
using Masses = FigureData::Masses;

// Pairs a solid with a member pointer into FigureData::Masses. The right and left limbs point at
// the same field, so both sides always weigh the same.
struct PartMass {
  FigurePart part;
  double Masses::*grams;
};
constexpr PartMass kPartMasses[] = {{P::kPelvis, &Masses::pelvis},
                                    {P::kTorso, &Masses::torso},
                                    {P::kHead, &Masses::head},
                                    {P::kRightThigh, &Masses::thigh},
                                    {P::kRightShin, &Masses::shin},
                                    {P::kRightFoot, &Masses::foot},
                                    {P::kLeftThigh, &Masses::thigh},
                                    {P::kLeftShin, &Masses::shin},
                                    {P::kLeftFoot, &Masses::foot},
                                    {P::kRightUpperArm, &Masses::upperArm},
                                    {P::kRightForearm, &Masses::forearm},
                                    {P::kLeftUpperArm, &Masses::upperArm},
                                    {P::kLeftForearm, &Masses::forearm}};

// The solid each servo turns, by servo index: the one past its joint.
constexpr FigurePart kServoPart[kServoCount] = {
    P::kRightThigh,    P::kRightThigh,   P::kRightShin,    P::kRightFoot,    P::kRightFoot,
    P::kLeftThigh,     P::kLeftThigh,    P::kLeftShin,     P::kLeftFoot,     P::kLeftFoot,
    P::kTorso,         P::kHead,         P::kHead,         P::kHead,         P::kRightUpperArm,
    P::kRightUpperArm, P::kRightForearm, P::kLeftUpperArm, P::kLeftUpperArm, P::kLeftForearm};

// At 60 moments a second, moment 90 is 1.5 s.
double Seconds(std::int64_t moment) { return static_cast<double>(moment) / kCheckMomentsPerSecond; }

// Cross product of (b - a) and (c - a) on the floor (x, z).
double Turn(const Vec3& a, const Vec3& b, const Vec3& c) {
  // The value is positive when c lies to the left of a→b, that is counterclockwise on the floor,
  // and zero when the three points are in line. Both DistanceOutside and the hull in
  // SupportPolygon depend on this sign.
  return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

double FloorDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

double SegmentDistance(const Vec3& p, const Vec3& a, const Vec3& b) {
  const double dx = b.x - a.x, dz = b.z - a.z;
  const double length2 = dx * dx + dz * dz;
  // t projects p onto the segment and is clamped to 0..1, so the nearest point stays between the
  // ends. A zero-length segment, such as a polygon of one point, measures to a itself.
  const double t =
      length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / length2, 0.0, 1.0) : 0.0;
  return FloorDistance(p, Vec3{a.x + t * dx, 0, a.z + t * dz});
}

// How far `point` lies outside `polygon` on the floor; 0 inside or on it.
double DistanceOutside(const std::vector<Vec3>& polygon, const Vec3& point) {
  // When no foot touches, the point counts as inside, so Balance reports nothing for that moment.
  if (polygon.empty()) return 0;
  // Only three or more points enclose an inside. One point or two are measured as a point or a
  // segment.
  if (polygon.size() >= 3) {
    bool inside = true;
    for (std::size_t i = 0; i < polygon.size() && inside; ++i)
      inside = Turn(polygon[i], polygon[(i + 1) % polygon.size()], point) >= 0;
    if (inside) return 0;
  }
  double nearest = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < polygon.size(); ++i)
    nearest =
        std::min(nearest, SegmentDistance(point, polygon[i], polygon[(i + 1) % polygon.size()]));
  return nearest;
}

// Every argument is passed as a double, so formats may use only floating conversions. An int such
// as a servo ID is therefore printed with %.0f. Text longer than the buffer is cut to 159
// characters.
std::string Formatted(const char* format, double a, double b = 0, double c = 0, double d = 0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  return text;
}

// Consecutive moments of one finding become one finding; its detail is that
// of its worst moment.
class FindingMerger {
 public:
  // A key is the kind, the servo and the solid pair. Each key has at most one open entry, because
  // a new run of the same key replaces the old entry in place.
  void Add(std::int64_t moment, PhysicalFinding candidate, double severity) {
    const auto open = std::find_if(open_.begin(), open_.end(), [&](const Open& o) {
      return o.finding.kind == candidate.kind && o.finding.servoId == candidate.servoId &&
             o.finding.solidA == candidate.solidA && o.finding.solidB == candidate.solidB;
    });
    // A finding continues only if its key was seen at the moment just before. A gap of even one
    // moment starts a new finding.
    if (open != open_.end() && open->last == moment - 1) {
      open->last = moment;
      open->finding.end = Seconds(moment);
      // The test is strictly greater, so on a tie the detail and margin of the earliest worst
      // moment stay. The start and the pose label always stay those of the first moment.
      if (severity > open->severity) {
        open->severity = severity;
        open->finding.detail = std::move(candidate.detail);
        open->finding.marginMm = candidate.marginMm;
      }
      return;
    }
    candidate.start = candidate.end = Seconds(moment);
    if (open != open_.end()) {
      // The interrupted run is closed and kept before its slot is reused for the new one.
      Keep(std::move(open->finding));
      *open = Open{std::move(candidate), moment, severity};
    } else {
      open_.push_back(Open{std::move(candidate), moment, severity});
    }
  }

  // Closes the open runs and hands over the findings. The stable sort keeps findings with equal
  // starts in the order they were kept. The result is moved out, so this is called once.
  std::vector<PhysicalFinding> Finish() {
    for (Open& open : open_) Keep(std::move(open.finding));
    open_.clear();
    std::stable_sort(
        done_.begin(), done_.end(),
        [](const PhysicalFinding& a, const PhysicalFinding& b) { return a.start < b.start; });
    return std::move(done_);
  }

 private:
  struct Open {
    PhysicalFinding finding;
    std::int64_t last = 0;
    double severity = 0;
  };
  // Once kMostFindings are kept, every later finding is dropped, including those closed by Finish.
  void Keep(PhysicalFinding finding) {
    if (done_.size() < kMostFindings) done_.push_back(std::move(finding));
  }

  std::vector<Open> open_;
  std::vector<PhysicalFinding> done_;
};

// The run moment by moment from its start: the servos' angles, the figure
// placed on the floor, and what follows from the pose alone. A moment whose
// angles are those of the moment before (a hold) is the same figure.
class RunWalker {
 public:
  RunWalker(const FigureData& data, const ServoTimeline& timeline)
      : data_(data), timeline_(timeline), placement_(data) {}

  // Moments must come in rising order. move_ only advances, and placement_ is handed the
  // successive angles of the run.
  void Step(std::int64_t moment) {
    // Advances to the last move whose start is at or before this moment. With moves starting at 0
    // and 30, moment 29 gives move 0 and moment 30 gives move 1.
    while (move_ + 1 < static_cast<int>(timeline_.moves().size()) &&
           timeline_.moves()[static_cast<std::size_t>(move_ + 1)].start <= moment)
      ++move_;
    const ServoAngles angles = timeline_.AnglesAt(static_cast<double>(moment));
    // On a hold nothing is recomputed and placement_ is not called again, so the derived values
    // stay those of the last change. The first step always computes.
    if (started_ && angles == angles_) return;
    started_ = true;
    angles_ = angles;
    pose_ = placement_.Next(angles);
    centreOfMass_ = CentreOfMass(data_, pose_);
    polygon_ = SupportPolygon(pose_);
    // The vector that collision_ returns is copied, so it stays valid across later calls to
    // collision_.
    overlapping_ = collision_.Overlapping(pose_);
  }

  const FigureData& data() const { return data_; }
  const ServoAngles& angles() const { return angles_; }
  const FigurePose& pose() const { return pose_; }
  const Vec3& centreOfMass() const { return centreOfMass_; }
  const std::vector<Vec3>& polygon() const { return polygon_; }
  const std::vector<SelfCollision::Pair>& overlapping() const { return overlapping_; }
  // The last move begun, or -1 before the first.
  int move() const { return move_; }

 private:
  const FigureData& data_;
  const ServoTimeline& timeline_;
  FigurePlacement placement_;
  SelfCollision collision_;
  bool started_ = false;
  int move_ = -1;
  ServoAngles angles_{};
  FigurePose pose_;
  Vec3 centreOfMass_;
  std::vector<Vec3> polygon_;
  std::vector<SelfCollision::Pair> overlapping_;
};

// The angle of servo k past its range, in degrees; 0 within it.
double PastLimit(const FigureData& data, const ServoAngles& angles, std::size_t k) {
  // Angles are in tenths of a degree and limits are in degrees. An angle of 1350 with a maximum of
  // 130 gives 5.
  const double degrees = angles[k] / 10.0;
  return std::max({0.0, data.limits[k].min - degrees, degrees - data.limits[k].max});
}

// The acceleration is the central second difference over kAccelerationSpan moments either side
// (0.1 s), divided by 0.01 s². The point is shifted against that acceleration by height over
// gravity. A centre of mass 200 mm high accelerating at 981 mm/s² along x gives 200 / 9806.65 ≈
// 0.0204 s², so the point moves about 20 mm toward −x. The result lies on the floor at y = 0.
Vec3 ZeroMomentPoint(const Vec3& before, const Vec3& at, const Vec3& after) {
  const double span = static_cast<double>(kAccelerationSpan) / kCheckMomentsPerSecond;
  const Vec3 acceleration = (after - at * 2 + before) * (1 / (span * span));
  const double lean = at.y / kGravityMm;
  return Vec3{at.x - lean * acceleration.x, 0, at.z - lean * acceleration.z};
}

// What each moment leaves for the balance, which looks ahead.
struct Moment {
  std::int64_t at = 0;
  Vec3 centreOfMass;
  std::vector<Vec3> polygon;
  // The last move begun at that moment, or -1, used for the pose label.
  int move = -1;
};

class Checker {
 public:
  // A negative end becomes 0, so a run always has at least moment 0.
  Checker(const FigureData& data, const ServoTimeline& timeline)
      : timeline_(timeline),
        walker_(data, timeline),
        last_(std::max<std::int64_t>(timeline.end(), 0)) {}

  std::vector<PhysicalFinding> Run() {
    // Holds the Moments from 2·kAccelerationSpan before the newest one up to it, which is exactly
    // what balancing the moment kAccelerationSpan behind needs.
    std::deque<Moment> window;
    const auto at = [&](std::int64_t moment) -> const Moment& {
      // Before the start and past the end, the first and last moments are used. The figure is then
      // taken to hold still there.
      moment = std::clamp<std::int64_t>(moment, 0, last_);
      return window[static_cast<std::size_t>(moment - window.front().at)];
    };
    const auto balance = [&](std::int64_t moment) {
      Balance(at(moment), at(moment - kAccelerationSpan).centreOfMass,
              at(moment + kAccelerationSpan).centreOfMass);
    };
    for (std::int64_t moment = 0; moment <= last_; ++moment) {
      walker_.Step(moment);
      FromThePose(moment);
      Speed(moment);
      window.push_back(Moment{moment, walker_.centreOfMass(), walker_.polygon(), walker_.move()});
      // Balance lags kAccelerationSpan moments behind because it needs the centre of mass that far
      // ahead.
      if (moment >= kAccelerationSpan) balance(moment - kAccelerationSpan);
      while (window.front().at < moment - 2 * kAccelerationSpan) window.pop_front();
    }
    // Balances the moments the loop never reached. With last_ = 100, the loop balances moments 0
    // to 94 and this loop balances 95 to 100. When last_ is below kAccelerationSpan, every moment
    // is balanced here, starting from 0.
    for (std::int64_t moment = std::max<std::int64_t>(0, last_ - kAccelerationSpan + 1);
         moment <= last_; ++moment)
      balance(moment);
    return merger_.Finish();
  }

 private:
  // The label is empty before the first move. Block names are converted from CP932, and a fixed
  // replacement string is used when the conversion fails.
  std::string PoseLabel(int move) const {
    if (move < 0) return "";
    const std::string& block = timeline_.moves()[static_cast<std::size_t>(move)].block;
    return Cp932ToUtf8(block).value_or("\xEF\xBF\xBD");
  }

  PhysicalFinding Finding(FindingKind kind, int move) const {
    PhysicalFinding finding;
    finding.kind = kind;
    finding.pose = PoseLabel(move);
    return finding;
  }

  void FromThePose(std::int64_t moment) {
    for (const auto& [a, b] : walker_.overlapping()) {
      PhysicalFinding finding = Finding(FindingKind::kCollision, walker_.move());
      finding.solidA = FigurePartName(a);
      finding.solidB = FigurePartName(b);
      finding.detail = finding.solidA + " runs into " + finding.solidB;
      // Collisions carry severity 0, so a merged collision keeps the detail of its first moment.
      merger_.Add(moment, std::move(finding), 0);
    }
    const FigureData& data = walker_.data();
    for (std::size_t k = 0; k < kServoCount; ++k) {
      const double past = PastLimit(data, walker_.angles(), k);
      if (past <= 0) continue;
      PhysicalFinding finding = Finding(FindingKind::kLimit, walker_.move());
      // Servo IDs start at 2, so index k is ID k + 2.
      finding.servoId = static_cast<int>(k) + 2;
      finding.detail =
          Formatted("servo %.0f at %.1f degrees, outside its range %g to %g", finding.servoId,
                    walker_.angles()[k] / 10.0, data.limits[k].min, data.limits[k].max);
      merger_.Add(moment, std::move(finding), past);
    }
  }

  // The move under way asks each servo for its angle over its time.
  void Speed(std::int64_t moment) {
    // Checked at every moment while the move travels, and for at least one moment when travel is
    // zero. A move that is too fast therefore becomes one merged finding spanning its travel.
    const int index = walker_.move();
    if (index < 0) return;
    const TimelineMove& move = timeline_.moves()[static_cast<std::size_t>(index)];
    if (moment >= move.start + std::max(move.travel, 1)) return;
    const FigureData& data = walker_.data();
    for (std::size_t k = 0; k < kServoCount; ++k) {
      const double degrees = std::abs(move.to[k] - move.from[k]) / 10.0;
      if (degrees == 0) continue;
      const double seconds = static_cast<double>(std::max(move.travel, 0)) / kTicksPerSecond;
      // Zero travel makes the rate infinite, which always exceeds the rated speed.
      const double rate = seconds > 0 ? degrees / seconds : std::numeric_limits<double>::infinity();
      if (rate <= data.speeds[k]) continue;
      PhysicalFinding finding = Finding(FindingKind::kSpeed, index);
      finding.servoId = static_cast<int>(k) + 2;
      finding.detail = seconds > 0
                           ? Formatted("servo %.0f asked to turn %.1f degrees in %.2f s, ",
                                       finding.servoId, degrees, seconds) +
                                 Formatted("%.0f degrees a second, faster than its rated %.0f",
                                           rate, data.speeds[k])
                           : Formatted("servo %.0f asked to turn %.1f degrees at once",
                                       finding.servoId, degrees);
      // An infinite rate enters the merger as the largest finite double.
      merger_.Add(moment, std::move(finding), std::min(rate, std::numeric_limits<double>::max()));
    }
  }

  // Reports a finding when either the centre of mass or the zero-moment point lies more than
  // kOnTheEdgeMm outside the feet. The detail names the centre of mass whenever it is outside, and
  // the margin is the larger of the two distances.
  void Balance(const Moment& moment, const Vec3& before, const Vec3& after) {
    const Vec3 zmp = ZeroMomentPoint(before, moment.centreOfMass, after);
    const double com = DistanceOutside(moment.polygon, moment.centreOfMass);
    const double zero = DistanceOutside(moment.polygon, zmp);
    if (com <= kOnTheEdgeMm && zero <= kOnTheEdgeMm) return;
    PhysicalFinding finding = Finding(FindingKind::kBalance, moment.move);
    const double margin = std::max(com, zero);
    finding.marginMm = margin;
    finding.detail =
        com > kOnTheEdgeMm
            ? Formatted("the centre of mass is %.1f mm outside the feet", com)
            : Formatted(
                  "the zero-moment point is %.1f mm outside the feet, the centre of mass "
                  "over them",
                  zero);
    merger_.Add(moment.at, std::move(finding), margin);
  }

  const ServoTimeline& timeline_;
  RunWalker walker_;
  std::int64_t last_;
  FindingMerger merger_;
};

}  // namespace

std::string_view FindingKindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::kBalance:
      return "balance";
    case FindingKind::kCollision:
      return "collision";
    case FindingKind::kLimit:
      return "limit";
    case FindingKind::kSpeed:
      return "speed";
  }
  // A value outside the enumerators gives an empty name.
  return "";
}

Vec3 CentreOfMass(const FigureData& data, const FigurePose& pose) {
  Vec3 weighted;
  double total = 0;
  for (const PartMass& part : kPartMasses) {
    const double grams = data.masses.*part.grams;
    weighted = weighted + pose.solid(part.part).centre * grams;
    total += grams;
  }
  // The result is the mass-weighted mean of the solid centres. With zero total mass the unscaled
  // sum is returned rather than dividing by zero.
  return total > 0 ? weighted * (1 / total) : weighted;
}

std::vector<Vec3> SupportPolygon(const FigurePose& pose) {
  std::vector<Vec3> points;
  for (const FigurePart foot : {FigurePart::kRightFoot, FigurePart::kLeftFoot}) {
    const FigureSolid& solid = pose.solid(foot);
    // Bits 0, 1 and 2 of corner choose the sign along x, y and z, giving the 8 corners of the foot
    // box. Each corner is rotated into the floor's frame.
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 offset{(corner & 1 ? 0.5 : -0.5) * solid.size.x,
                        (corner & 2 ? 0.5 : -0.5) * solid.size.y,
                        (corner & 4 ? 0.5 : -0.5) * solid.size.z};
      const Vec3 point = solid.centre + solid.rotation * offset;
      // Only corners at or below kFootTouchingMm count as touching, and they are flattened onto y
      // = 0.
      if (point.y <= kFootTouchingMm) points.push_back(Vec3{point.x, 0, point.z});
    }
  }
  // Andrew's monotone chain on the floor.
  std::sort(points.begin(), points.end(),
            [](const Vec3& a, const Vec3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  // Fewer than three points are returned sorted, as a point or a segment.
  if (points.size() < 3) return points;
  std::vector<Vec3> hull(2 * points.size());
  std::size_t size = 0;
  for (const Vec3& point : points) {
    while (size >= 2 && Turn(hull[size - 2], hull[size - 1], point) <= 0) --size;
    hull[size++] = point;
  }
  // The upper chain may not pop back into the lower chain.
  const std::size_t lower = size + 1;
  for (auto point = points.rbegin() + 1; point != points.rend(); ++point) {
    while (size >= lower && Turn(hull[size - 2], hull[size - 1], *point) <= 0) --size;
    hull[size++] = *point;
  }
  // The closing point repeats the first one and is dropped.
  hull.resize(size - 1);
  return hull;
}

std::vector<PhysicalFinding> CheckRun(const FigureData& data, const ServoTimeline& timeline) {
  return Checker(data, timeline).Run();
}

// What the balance at a moment needs of that moment.
struct RunBalance::Walk {
  struct Seen {
    std::int64_t at = 0;
    BalanceAtMoment balance;  // all but the zero-moment point
  };

  Walk(const FigureData& data, const ServoTimeline& timeline) : walker(data, timeline) {}

  // Lists each part once, from the overlapping pairs and from the servos past their range, through
  // kServoPart. The zero-moment point is left for At, which has the neighbouring moments.
  Seen Look(const FigureData& data, std::int64_t at) {
    walker.Step(at);
    Seen seen{at, {}};
    BalanceAtMoment& balance = seen.balance;
    balance.centreOfMass = walker.centreOfMass();
    balance.supportPolygon = walker.polygon();
    auto& parts = balance.collidingOrOutOfLimit;
    const auto add = [&](FigurePart part) {
      if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
    };
    for (const auto& [a, b] : walker.overlapping()) add(a), add(b);
    for (std::size_t k = 0; k < kServoCount; ++k)
      if (PastLimit(data, walker.angles(), k) > 0) add(kServoPart[k]);
    return seen;
  }

  RunWalker walker;
  std::int64_t next = 0;    // the next moment to walk to
  std::deque<Seen> window;  // the moments the last one asked for looks at
};

RunBalance::RunBalance(const FigureData& data, const ServoTimeline& timeline)
    : data_(data), timeline_(timeline) {}

RunBalance::~RunBalance() = default;

BalanceAtMoment RunBalance::At(double seconds) {
  const std::int64_t last = std::max<std::int64_t>(timeline_.end(), 0);
  // 1.5 s gives moment 90. Negative times give 0, and times past the end give last.
  const std::int64_t moment = std::clamp<std::int64_t>(
      std::llround(std::max(seconds, 0.0) * kCheckMomentsPerSecond), 0, last);
  // Starts a new Walk when none exists, or when the window begins later than kAccelerationSpan
  // before the moment asked and not at 0, where clamping covers the gap. An earlier moment
  // therefore walks again from the start.
  if (!walk_ || (!walk_->window.empty() && walk_->window.front().at > moment - kAccelerationSpan &&
                 walk_->window.front().at > 0))
    walk_ = std::make_unique<Walk>(data_, timeline_);
  // Walks on up to kAccelerationSpan ahead, capped at the last moment. A moment already covered
  // walks no further.
  const std::int64_t ahead = std::min(last, moment + kAccelerationSpan);
  for (; walk_->next <= ahead; ++walk_->next) {
    walk_->window.push_back(walk_->Look(data_, walk_->next));
    // The same trimming as Checker::Run: after moment n is added, the window keeps moments n − 12
    // to n.
    while (walk_->window.front().at < walk_->next - 2 * kAccelerationSpan)
      walk_->window.pop_front();
  }
  const auto seen = [&](std::int64_t at) -> const BalanceAtMoment& {
    at = std::clamp<std::int64_t>(at, 0, last);
    return walk_->window[static_cast<std::size_t>(at - walk_->window.front().at)].balance;
  };
  BalanceAtMoment balance = seen(moment);
  balance.zeroMomentPoint =
      ZeroMomentPoint(seen(moment - kAccelerationSpan).centreOfMass, balance.centreOfMass,
                      seen(moment + kAccelerationSpan).centreOfMass);
  return balance;
}

BalanceAtMoment BalanceAt(const FigureData& data, const ServoTimeline& timeline, double seconds) {
  // Each call builds a new walk and steps from moment 0 up to the moment asked.
  return RunBalance(data, timeline).At(seconds);
}

}  // namespace kz
