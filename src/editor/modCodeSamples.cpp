/*
 * Supplies five built-in samples by index. CodeSampleCaption and CodeSampleName read the table
 * kSamples, and CodeSampleText returns the matching text. Four texts are fixed raw strings, and
 * the G-code sample is generated by appendKwt each time it is asked for. Every text is written
 * with LF line ends and converted by withCarriageReturns so that each line ends in CR, as
 * documents do. An index outside the table gives an empty string from all three functions.
 */
#include "editor/modCodeSamples.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace pennix {
namespace {

// The caption and the file name of one sample.
struct SampleEntry {
    const char* caption;
    const char* name;
};

// Row order is the index order of CodeSampleText's switch. Row 3, KWT.nc, pairs with case 3, which
// generates its text.
constexpr std::array<SampleEntry, kCodeSampleCount> kSamples = {{
    {"Python: Sine Wave Plot", "Sine Wave Plot.py"},
    {"Python: Plutonium Pit Implosion", "Plutonium Pit Implosion.py"},
    {"Circuit Python: Blink With Print", "Circuit Python Blink with Print.mpy"},
    {"GCode: KWT", "KWT.nc"},
    {"Code of Hammurabi", "Code Of Hammurabi.txt"},
}};

// The texts below are written with "\n" for readability; documents end lines with CR.
constexpr std::string_view kSineWave = R"SAMPLE(import math
import matplotlib.pyplot as plt
xs = [i * 10 for i in range(37)]
ys = [math.sin(math.radians(x)) for x in xs]
print("Angle   Sine")
for x, y in zip(xs, ys):
    print(f"{x:5d}  {y:7.4f}")
plt.plot(xs, ys, marker="o")
plt.title("Sine Wave"); plt.xlabel("Degrees"); plt.ylabel("sin(x)"); plt.grid(True)
plt.show()
)SAMPLE";

// A self-contained Python script. The SAMPLE delimiter lets it contain )" (as in the message
// printed when matplotlib is missing), which would end a plain R"( string. The script runs 3000
// steps of 0.0005 s, 1.5 simulated seconds, and prints a table row every 150 steps, 21 rows for
// steps 0 to 3000. The drive pushes each mass for 0.12 s, that is 240 steps, after its own delay.
constexpr std::string_view kImplosion = R"SAMPLE(# Plutonium Pit Implosion
#
# A classroom toy, not a physics code: a ring of point masses is pushed inward by a short
# drive pulse, squeezes against a soft core and bounces back out. Nothing here is real
# material data; the numbers are picked so the picture is easy to read.
#
# What it shows: how the symmetry of the push decides how far the ring can be squeezed.
# Change the parameters below, run it again and compare the summaries.
#
# Plain Python 3; the plot at the end needs matplotlib and is skipped without it.

import math
import random

# ---------------------------------------------------------------- parameters to play with
MASS_COUNT = 48           # point masses on the ring
RING_RADIUS = 10.0        # starting radius of the ring
MASS = 1.0                # mass of each point
SPRING_STIFFNESS = 40.0   # how hard neighbours resist stretching or squeezing the ring
CORE_RADIUS = 2.0         # radius where the core starts to push back
CORE_STIFFNESS = 900.0    # how hard the core pushes back
DRIVE_FORCE = 260.0       # inward push on each mass while the drive is on
DRIVE_TIME = 0.12         # how long the drive pushes
DRIVE_ASYMMETRY = 0.05    # 0.0 = perfectly even push; 0.05 = up to 5 % weaker on one side
TIMING_JITTER = 0.004     # random spread of each mass's start time
DAMPING = 0.02            # energy lost each step (0 = none)
TIME_STEP = 0.0005        # seconds per step
STEP_COUNT = 3000         # steps to run
REPORT_EVERY = 150        # print a table row every this many steps
RANDOM_SEED = 7           # the same seed gives the same run


class PointMass:
    """One mass on the ring: where it is, how fast it moves and when its push starts."""

    def __init__(self, angle, radius, start_delay, drive_scale):
        self.x = radius * math.cos(angle)
        self.y = radius * math.sin(angle)
        self.vx = 0.0
        self.vy = 0.0
        self.fx = 0.0
        self.fy = 0.0
        self.start_delay = start_delay
        self.drive_scale = drive_scale

    def radius(self):
        return math.hypot(self.x, self.y)

    def speed(self):
        return math.hypot(self.vx, self.vy)


def make_ring(count, radius, asymmetry, jitter, rng):
    """Places the masses evenly on a circle; the weak side faces +x."""
    ring = []
    for i in range(count):
        angle = 2.0 * math.pi * i / count
        # The push is weakest at angle 0 and full strength on the far side.
        scale = 1.0 - asymmetry * (1.0 + math.cos(angle)) / 2.0
        delay = abs(rng.gauss(0.0, jitter)) if jitter > 0 else 0.0
        ring.append(PointMass(angle, radius, delay, scale))
    return ring


def rest_length(count, radius):
    """Distance between neighbours on the starting circle."""
    return 2.0 * radius * math.sin(math.pi / count)


def clear_forces(ring):
    for m in ring:
        m.fx = 0.0
        m.fy = 0.0


def add_spring_forces(ring, stiffness, length):
    """Each mass is tied to its two neighbours by a spring of the starting length."""
    count = len(ring)
    for i in range(count):
        a = ring[i]
        b = ring[(i + 1) % count]
        dx = b.x - a.x
        dy = b.y - a.y
        distance = math.hypot(dx, dy)
        if distance == 0.0:
            continue
        stretch = distance - length
        f = stiffness * stretch / distance
        a.fx += f * dx
        a.fy += f * dy
        b.fx -= f * dx
        b.fy -= f * dy


def add_core_forces(ring, core_radius, stiffness):
    """Inside the core radius a mass is pushed outward, harder the deeper it goes."""
    for m in ring:
        r = m.radius()
        if r < core_radius and r > 1e-9:
            depth = core_radius - r
            f = stiffness * depth
            m.fx += f * m.x / r
            m.fy += f * m.y / r


def add_drive_forces(ring, time, force, duration):
    """The drive pushes each mass toward the centre for `duration` after its own delay."""
    for m in ring:
        if m.start_delay <= time < m.start_delay + duration:
            r = m.radius()
            if r > 1e-9:
                f = force * m.drive_scale
                m.fx -= f * m.x / r
                m.fy -= f * m.y / r


def move(ring, mass, dt, damping):
    """Semi-implicit Euler: velocities first, then positions with the new velocities."""
    keep = 1.0 - damping * dt * 50.0
    for m in ring:
        m.vx = (m.vx + m.fx / mass * dt) * keep
        m.vy = (m.vy + m.fy / mass * dt) * keep
        m.x += m.vx * dt
        m.y += m.vy * dt


def mean_radius(ring):
    return sum(m.radius() for m in ring) / len(ring)


def radius_spread(ring):
    """Standard deviation of the radii: 0 for a perfect circle."""
    mean = mean_radius(ring)
    return math.sqrt(sum((m.radius() - mean) ** 2 for m in ring) / len(ring))


def enclosed_area(ring):
    """Area inside the ring by the shoelace formula."""
    total = 0.0
    count = len(ring)
    for i in range(count):
        a = ring[i]
        b = ring[(i + 1) % count]
        total += a.x * b.y - b.x * a.y
    return abs(total) / 2.0


def kinetic_energy(ring, mass):
    return sum(0.5 * mass * (m.vx * m.vx + m.vy * m.vy) for m in ring)


class Record:
    """What the run remembers for the summary and the plot."""

    def __init__(self):
        self.times = []
        self.radii = []
        self.spreads = []
        self.areas = []
        self.energies = []
        self.min_area = None
        self.min_area_time = 0.0
        self.max_speed = 0.0

    def add(self, time, ring, mass):
        area = enclosed_area(ring)
        self.times.append(time)
        self.radii.append(mean_radius(ring))
        self.spreads.append(radius_spread(ring))
        self.areas.append(area)
        self.energies.append(kinetic_energy(ring, mass))
        if self.min_area is None or area < self.min_area:
            self.min_area = area
            self.min_area_time = time
        self.max_speed = max(self.max_speed, max(m.speed() for m in ring))


def print_header():
    print("   time   mean r   spread      area    kinetic")
    print("-------  -------  -------  --------  ---------")


def print_row(time, ring, mass):
    print("%7.3f  %7.3f  %7.3f  %8.2f  %9.1f" % (time, mean_radius(ring), radius_spread(ring),
                                                enclosed_area(ring), kinetic_energy(ring, mass)))


def print_summary(record, start_area):
    squeeze = start_area / record.min_area if record.min_area else float("inf")
    print()
    print("Summary")
    print("  masses            : %d" % MASS_COUNT)
    print("  drive asymmetry   : %.1f %%" % (DRIVE_ASYMMETRY * 100.0))
    print("  timing jitter     : %.4f s" % TIMING_JITTER)
    print("  smallest area     : %.3f at t = %.3f s" % (record.min_area, record.min_area_time))
    print("  area squeeze      : %.1f times" % squeeze)
    print("  largest spread    : %.3f" % max(record.spreads))
    print("  fastest mass      : %.1f per second" % record.max_speed)
    if max(record.spreads) > CORE_RADIUS / 2:
        print("  The ring buckled: the push was too uneven to squeeze it evenly.")
    else:
        print("  The ring stayed round: the push was even enough.")


def try_plot(record):
    """Plots the run when matplotlib is installed; otherwise says so and goes on."""
    try:
        import matplotlib.pyplot as plt
    except ImportError:
        print()
        print("(matplotlib is not installed: no plot)")
        return
    fig, axes = plt.subplots(3, 1, sharex=True, figsize=(7, 8))
    axes[0].plot(record.times, record.radii)
    axes[0].set_ylabel("mean radius")
    axes[0].grid(True)
    axes[1].plot(record.times, record.spreads, color="tab:red")
    axes[1].set_ylabel("spread")
    axes[1].grid(True)
    axes[2].plot(record.times, record.energies, color="tab:green")
    axes[2].set_ylabel("kinetic energy")
    axes[2].set_xlabel("time (s)")
    axes[2].grid(True)
    fig.suptitle("Ring implosion (toy model)")
    plt.show()


def plot_ring_shape(ring, title):
    """Prints the ring as a small character picture, scaled to fit; the core is dotted."""
    size = 21
    grid = [[" "] * size for _ in range(size)]
    largest = max(max(m.radius() for m in ring), CORE_RADIUS)
    scale = (size - 1) / (2.0 * largest * 1.1)
    middle = size // 2
    for row in range(size):
        for col in range(size):
            dx = (col - middle) / scale
            dy = (middle - row) / scale
            if math.hypot(dx, dy) < CORE_RADIUS:
                grid[row][col] = "."
    for m in ring:
        col = middle + int(round(m.x * scale))
        row = middle - int(round(m.y * scale))
        if 0 <= row < size and 0 <= col < size:
            grid[row][col] = "o"
    print()
    print(title)
    for line in grid:
        print((" " + " ".join(line)).rstrip())


def run():
    if MASS_COUNT < 3 or RING_RADIUS <= CORE_RADIUS:
        print("Parameter error: use at least 3 masses and a ring larger than the core")
        return
    rng = random.Random(RANDOM_SEED)
    ring = make_ring(MASS_COUNT, RING_RADIUS, DRIVE_ASYMMETRY, TIMING_JITTER, rng)
    length = rest_length(MASS_COUNT, RING_RADIUS)
    start_area = enclosed_area(ring)
    record = Record()
    smallest_ring = None
    smallest_area = None

    plot_ring_shape(ring, "Start")
    print()
    print_header()
    time = 0.0
    for step in range(STEP_COUNT + 1):
        if step % REPORT_EVERY == 0:
            print_row(time, ring, MASS)
        record.add(time, ring, MASS)
        area = record.areas[-1]
        if smallest_area is None or area < smallest_area:
            smallest_area = area
            smallest_ring = [(m.x, m.y) for m in ring]
        clear_forces(ring)
        add_spring_forces(ring, SPRING_STIFFNESS, length)
        add_core_forces(ring, CORE_RADIUS, CORE_STIFFNESS)
        add_drive_forces(ring, time, DRIVE_FORCE, DRIVE_TIME)
        move(ring, MASS, TIME_STEP, DAMPING)
        time += TIME_STEP

    if smallest_ring is not None:
        for m, (x, y) in zip(ring, smallest_ring):
            m.x, m.y = x, y
        plot_ring_shape(ring, "Most squeezed")
    print_summary(record, start_area)
    try_plot(record)


if __name__ == "__main__":
    run()
)SAMPLE";

// Turns the LED on and off for 0.5 s each, giving one blink and one printed count per second.
constexpr std::string_view kBlink = R"SAMPLE(# Circuit Python Blink with Print
# Blinks the board's LED on pin D13 once a second and prints a counter on the serial line.
import time
import board
import digitalio

led = digitalio.DigitalInOut(board.D13)
led.direction = digitalio.Direction.OUTPUT

count = 0
while True:
    count += 1
    led.value = True
    print("Blink", count)
    time.sleep(0.5)
    led.value = False
    time.sleep(0.5)
)SAMPLE";

// Plain prose; continuation lines are indented three spaces under their numbered law.
constexpr std::string_view kHammurabi = R"SAMPLE(Code Of Hammurabi
A selection of the ancient Babylonian laws, retold in plain modern words.

About the laws
The king of Babylon had nearly three hundred laws carved on a tall stone pillar, so that
anyone who felt wronged could come, read the law and know where they stood. Many laws take
the form "if someone does this, then that follows". Below are some of them, shortened and
paraphrased; the numbers are the ones scholars usually give them.

Accusations and courts
1. Whoever accuses another of murder and cannot prove it shall be put to death.
3. Whoever gives false testimony in a case where a life is at stake shall be put to death.
5. A judge who gives a sealed verdict and later changes it shall pay twelve times the
   penalty of that case and be removed from the bench for good.

Theft and property
6. Whoever steals the property of a temple or of the palace shall be put to death, and so
   shall whoever knowingly receives the stolen goods.
8. Whoever steals an ox, a sheep, a donkey, a pig or a boat shall repay it thirty times if it
   belonged to a temple or the palace, and ten times if it belonged to a freeman. A thief who
   cannot pay shall be put to death.
22. Whoever is caught committing robbery shall be put to death.
23. When the robber is not caught, the robbed person shall declare the loss before the god,
   and the city and its governor shall make the loss good.

Fields, gardens and water
42. A tenant who takes a field and grows no grain on it shall still deliver as much grain as
   the neighbours harvest, because he neglected the land.
53. Whoever neglects the dam of his field so that the water breaks through and floods the
   neighbouring fields shall replace the grain that was lost.
55. Whoever opens his ditches to water his field and carelessly floods a neighbour's field
   shall pay for the neighbour's lost grain.
60. Whoever is given a field to plant as an orchard shall tend it for four years; in the
   fifth year the owner and the gardener share the fruit equally.

Trade and debts
104. A merchant who gives goods to a travelling agent shall receive a sealed receipt for the
   money, and the agent shall account for every piece of silver.
108. A tavern keeper who gives short measure of drink for grain shall be thrown into the water.
117. A debtor who hands over his wife, son or daughter to work off a debt: they shall work in
   the creditor's house for three years, and in the fourth year they shall go free.
122. Whoever gives silver, gold or anything else for safekeeping shall show it to witnesses,
   write a contract, and only then hand it over.

Family
128. A marriage without a written contract is no marriage.
138. A man who divorces a wife who bore him no children shall give her back her dowry and pay
   her the amount of her bride price.
168. A father who wishes to disinherit his son must bring the matter before the judges, and
   they shall examine the reasons; for a first offence the son shall be forgiven.

Injuries
196. Whoever destroys the eye of a freeman shall have his own eye destroyed.
197. Whoever breaks a freeman's bone shall have his own bone broken.
200. Whoever knocks out the tooth of his equal shall lose his own tooth.
206. Whoever strikes another in a quarrel and wounds him shall swear he did not strike on
   purpose, and pay the healer.

Physicians and builders
215. A physician who heals a serious wound with a bronze lancet, or saves an eye, shall
   receive ten shekels of silver.
229. A builder who builds a house that is not firm, so that it falls and kills its owner,
   shall be put to death.
233. A builder whose wall starts to fall before the work is finished shall make the wall
   strong again at his own expense.

Animals and hire
245. Whoever hires an ox and causes its death by neglect or by blows shall give the owner an
   ox of equal value.
250. When an ox goes down the street and gores a man to death, the owner owes nothing.
251. But when the ox was known to gore and the owner neither blunted its horns nor tied it
   up, and it kills a freeman, the owner shall pay half a mina of silver.
268. Whoever hires an ox to thresh grain shall pay twenty measures of grain for it.

The epilogue
The king closes by saying he wrote these words on his stone so that the strong would not
oppress the weak, and so that orphans and widows would be treated justly. Whoever comes with
a complaint should have the stone read to him, and his heart should be set at ease.
)SAMPLE";

// ---- KWT.nc: the letters K, W and T engraved from a few strokes each ----

struct Point {
    // Millimetres within a letter's cell: x from the cell's left edge, y up from kBaseY.
    double x;
    double y;
};

// The cutter is lifted between strokes, and each stroke used here has two or more points.
struct Letter {
    char name;
    double left;                             // X of the letter's cell; the cell is 20 wide, 30 high
    std::vector<std::vector<Point>> strokes; // each stroke is cut as one polyline
};

// Every letter sits 10 mm above the stock's lower edge, so a 30 mm letter spans Y 10 to 40 on the
// 50 mm stock.
constexpr double kBaseY = 10.0;
constexpr double kStepMm = 1.1;  // longest feed move; short moves make the toolpath smooth to follow
// Each pass cuts from the top of the stock to its listed depth, going 0.25 mm deeper than the one
// before.
constexpr std::array<double, 4> kDepths = {0.25, 0.5, 0.75, 1.0};

// Writes three decimals, so 11.0714 becomes 11.071. A result of -0.000 is written as 0.000.
std::string mm(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string s = text;
    return s == "-0.000" ? "0.000" : s;
}

void appendKwt(std::string& out)
{
    // Letter cells start at X 10, 40 and 70 and are 20 mm wide, leaving 10 mm between letters. K's
    // second stroke runs from the top right down to (0, 12) on the stem. Its third starts on that
    // stroke at (6, 17.4), which is 0.7 of the way along it, and runs to the bottom right. W is
    // one five-point stroke, and T is a bar and a stem.
    const std::vector<Letter> letters = {
        {'K', 10.0, {{{0, 0}, {0, 30}}, {{20, 30}, {0, 12}}, {{6, 17.4}, {20, 0}}}},
        {'W', 40.0, {{{0, 30}, {5, 0}, {10, 20}, {15, 0}, {20, 30}}}},
        {'T', 70.0, {{{0, 30}, {20, 30}}, {{10, 30}, {10, 0}}}},
    };
    // Appends one program line ending in LF; the LF becomes CR later with the rest of the text.
    auto line = [&out](const std::string& text) { out += text + "\n"; };

    // The program is framed by % lines, and units, absolute positions, plane, feed mode and
    // spindle are set before any move. The first G0 lifts the tool to Z5 before travelling.
    line("%");
    line("(KWT.nc - engraves the letters K, W and T)");
    line("(Stock 100 x 50 mm, lower left corner X0 Y0, top of the stock Z0)");
    line("(Tool: 2 mm engraving cutter; four passes of 0.25 mm down to 1 mm)");
    line("G21 (millimetres)");
    line("G90 (absolute positions)");
    line("G17 (XY plane)");
    line("G94 F400 (feed per minute)");
    line("M3 S12000 (spindle on)");
    line("G0 Z5.000");
    // For each letter, a pass cuts all its strokes at one depth before the next pass goes deeper,
    // so a letter is finished before the tool moves on.
    for (const Letter& letter : letters) {
        line(std::string("(Letter ") + letter.name + ")");
        for (std::size_t pass = 0; pass < kDepths.size(); ++pass) {
            char comment[64];
            // The first pass gives (Pass 1 of 4, depth 0.25 mm).
            std::snprintf(comment, sizeof comment, "(Pass %zu of %zu, depth %.2f mm)", pass + 1, kDepths.size(),
                          kDepths[pass]);
            line(comment);
            for (const auto& stroke : letter.strokes) {
                // Each stroke starts with a lift to Z2, a rapid move to its first point and a
                // plunge at F120 to the pass depth. On the first pass the plunge is written as
                // Z-0.250.
                line("G0 Z2.000");
                line("G0 X" + mm(letter.left + stroke[0].x) + " Y" + mm(kBaseY + stroke[0].y));
                line("G1 Z-" + mm(kDepths[pass]) + " F120");
                // first is reset for each stroke. The plunge left the feed at F120, so the first
                // cutting move of every stroke sets F400 again, and the later moves keep it.
                bool first = true;
                for (std::size_t i = 1; i < stroke.size(); ++i) {
                    const Point a = stroke[i - 1];
                    const Point b = stroke[i];
                    // Each segment is split into the fewest equal pieces no longer than kStepMm.
                    // K's 30 mm stem gives ceil(30 / 1.1) = 28 pieces of about 1.071 mm, and its
                    // 26.907 mm diagonal from (20, 30) to (0, 12) gives 25. W's first segment,
                    // 30.414 mm, gives 28, and T's 20 mm bar gives 19. A zero-length segment still
                    // gets one piece.
                    const int pieces = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / kStepMm)));
                    for (int k = 1; k <= pieces; ++k) {
                        // t runs from 1/pieces up to 1, so the segment's start, already reached,
                        // is not repeated and its end is hit exactly. For K's stem the first move
                        // is X10.000 Y11.071.
                        const double t = static_cast<double>(k) / pieces;
                        line("G1 X" + mm(letter.left + a.x + (b.x - a.x) * t) + " Y" +
                             mm(kBaseY + a.y + (b.y - a.y) * t) + (first ? " F400" : ""));
                        first = false;
                    }
                }
            }
        }
        // After all passes of a letter, the tool rises to Z5 before the next letter's first rapid.
        line("G0 Z5.000");
    }
    // The program stops the spindle and travels back to X0 Y0 at the height the tool last had, Z5.
    line("M5 (spindle off)");
    line("G0 X0.000 Y0.000");
    line("M30 (end of program)");
    line("%");
}

// Replaces every LF with CR in place. The text keeps its length, and a CR already present stays as
// it is.
std::string withCarriageReturns(std::string text)
{
    for (char& c : text) {
        if (c == '\n') c = '\r';
    }
    return text;
}

}  // namespace

std::string CodeSampleCaption(int index)
{
    // An out-of-range index, negative ones included, gives an empty caption; the same check guards
    // CodeSampleName.
    return index >= 0 && index < kCodeSampleCount ? kSamples[static_cast<std::size_t>(index)].caption : "";
}

std::string CodeSampleName(int index)
{
    return index >= 0 && index < kCodeSampleCount ? kSamples[static_cast<std::size_t>(index)].name : "";
}

std::string CodeSampleText(int index)
{
    // The KWT text is built afresh on every call, by appendKwt into this empty string.
    std::string text;
    switch (index) {
    case 0: text = kSineWave; break;
    case 1: text = kImplosion; break;
    case 2: text = kBlink; break;
    case 3: appendKwt(text); break;
    case 4: text = kHammurabi; break;
    // An unknown index returns at once, skipping the conversion.
    default: return {};
    }
    // Every text, fixed or generated, leaves with CR line ends. Each one is written ending with a
    // line end, so each ends in CR.
    return withCarriageReturns(std::move(text));
}

}  // namespace pennix
