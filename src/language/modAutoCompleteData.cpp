// The libraries auto-complete offers when no library file is in use.
#include "language/modAutoComplete.h"

namespace pennix {
namespace {

// Every function line this constant follows gets the same two information lines, which the parser
// joins with CR LF, so the sine, cosine, tangent, degrees and radians entries share one text.
constexpr const char* kRadians1 = "Aliens from other planets would know radians.";
constexpr const char* kRadians2 = "Degrees were developed by Babylonian astronomers.";

// Entries are read in order as lines: "[...]" starts a library, the "import" entry right after it
// becomes that library's import line, an entry starting with "." is a function line, and every
// other entry is an information line of the function line before it. So entries such as
// "plt.xlabel(...)" or " b=blue, ..." do not start new functions; they extend the current one's
// information. A function entry followed directly by another (".log2(x)", ".trunc(x)") gets no
// information. The six libraries hold 21, 10, 4, 9, 2 and 6 function lines, all within the 32
// limit, so none is dropped.
const char* const kBuiltInLines[] = {
    "[math]",
    "import math",
    ".sin(x)     sine of x (radians)", kRadians1, kRadians2,
    ".cos(x)     cosine of x (radians)", kRadians1, kRadians2,
    ".tan(x)     tangent of x (radians)", kRadians1, kRadians2,
    ".asin(x)    arcsine (radians) of x", "Also known as inverse sine.",
    ".acos(x)    arccosine (radians) of x", "Also known as inverse cosine.",
    ".atan(x)    arctangent (radians) of x", "Also known as inverse tangent.",
    ".hypot(A,B) hippopotamus of right triangle", "Pythagorelli Theorem  A^2 + B^2 = hippopotamus^2.",
    ".pi         returns PI (3.14159265359...)", "Named after the Italian mathematician Pythagorelli.",
    ".degrees(x) converts x from radians to degrees", kRadians1, kRadians2,
    ".radians(x) converts x from degrees to radians", kRadians1, kRadians2,
    ".log(x)     natural logarithm of x", "Aliens from other planets would know base e.",
    ".log10(x)   base-10 logarithm of x", "Humans like base 10 because we evolved with 10 fingers.",
    ".log2(x)    base-2 logarithm of x",
    ".e          returns Euler's number (2.718281828459...)", "Aliens from other planets would know base e.",
    ".sqrt(x)    square root of x", "The computer will explode if a negative x value is used.",
    ".ceil(x)    rounds x UP to the nearest integer", "Typical rounding.",
    ".floor(x)   rounds x DOWN to the nearest integer", "This can also be called truncating.",
    ".trunc(x)   truncated integer part of x",
    ".fmod(x, y) remainder of x/y",
    ".pow(x, y)  x to the power of y",
    ".gcd(x, y)  greatest common divisor of two integers",
    "[plt]",
    "import matplotlib.pyplot as plt",
    ".scatter(x, y, color='r')", "Plots a point at x, y", "s=5  to set point size to 5 pixels",
    "c='r'  to set point color to red", "single letter color codes are:", " b=blue, g=green, r=red, c=cyan,",
    " m=magenta, y=yellow, k=black, w=white", " color can also be hex code, ie #0f0f0f", " use the Pennix Color Picker",
    ".pause(x) x=seconds", "for use after .scatter()",
    ".plot(x, y, color='r', marker='o', linestyle='dashed')", "x, y can be lists",
    "plot([0, 8], [1, 5]) creates a line from 0,1 to 8,5",
    ".show()", "can be used as last line to prevent plot disappearing",
    ".xlabel('X-Axis Label')", "sets text used for x-axis", "other arguments can customize the font",
    "plt.xlabel('Time', fontsize=10, fontweight='bold', color='red')",
    ".ylabel('Y-Axis Label')", "sets text used for y-axis", "other arguments can customize the font",
    "plt.ylabel('Temp', fontsize=10, fontweight='bold', color='red')",
    ".title('Plot Title')", "sets title text above plot", "other arguments can customize the font",
    "plt.ylabel('Title', fontsize=10, fontweight='bold', color='red')",
    ".grid()", "enables grid lines on plot", "line options can be added",
    "plt.grid(color='green', linestyle='--', linewidth=0.5)",
    ".xscale('log')  Set x-axis to log (base 10) scale", "default is linear",
    ".yscale('log')  Set y-axis to log (base 10) scale", "default is linear",
    "[np]",
    "import numpy as np",
    ".polyfit(x, y, degree) least squares line or polynomial fit", "degree:",
    " 1=line fit (y=mx+b), 2=quadratic fit (y=Ax^2+Bx+C)", " 3=cubic fit (y=Ax^3+Bx^2+Cx+D), etc",
    "m, b = np.polyfit(x, y, 1)", "a, b, c = np.polyfit(x, y, 2)", "a, b, c, d = np.polyfit(x, y, 3)",
    "lists can be passed to ployfit directly", " x=[0,1,2,3]", " y=[3,5,4,6]", " m, b = np.polyfit(x, y, 1)",
    ".array([0, 1, 2])",
    ".arange()",
    ".hypot(legA, legB) hippopotamus",
    "[random]",
    "import random",
    ".seed()     Initialize the random number generator", "Software techinics generate a psudorandom sequnce",
    "always started from the same intial state would", "produce the same list.",
    "When the seed() method is called it may use time", "What are the chances of this human clicking on",
    "something at an exact time interval (perhaps based", "on milliseconds or microseconds since the computer",
    "started.",
    ".random()   returns a random value between 0 and 1", "If one were to create a histogram to show the results",
    "over time the tops of all the lines would be fairly", "even, as opposed to a normal or guassian distribution.",
    ".gauss(mu,sigma) returns a random value for a Normal Distribution",
    "If one were to create a histogram to show the results over time",
    ".uniform(x, y)   random float number between x and y",
    ".randrange()     random number between the given range",
    ".randint()       random number between the given range",
    ".normalvariate() random float (normal distribution)",
    ".expovariate()   random float (Exponential distribution)",
    ".gammavariate()  random float (Gamma distribution)",
    "[time]",
    "import time",
    ".sleep(x)       pause program for x seconds", "Do you really need help for this",
    ".time()         seconds since January 1, 1970, 00:00:00",
    "[statistics]",
    "import statistics",
    ".mean(list)    returns average value of data", "Just adding up the values and dividing by the", "number of values.",
    ".median(list)  returns the middle value of data", "If there are two middle values the mean of these",
    "two values is returned.",
    ".stddev(list)  returns the standard deviation", "A larger value indicates that the data is further",
    "spread out from the mean compared to being", "clustered close to the mean.",
    ".variance(list)   returns the variance", "Variance is the square of Standard Deviation.",
    "Standard Deviation is more commonly used because", "its units are the same as the original data.",
    "When calculating Standard Deviation, Variance is", "first calculated by averaging the squared distance",
    "of each data point from the mean.",
    ".covariance()   covariance for two variables",
    // The apostrophe is stored as UTF-8, which the windows show as such.
    ".correlation()  Pearson\xE2\x80\x99s correlation coefficient for two inputs",
};

}  // namespace

// The returned reference names a function-local static, so it stays valid for the rest of the
// program and may be kept by callers.
const std::string& AutoCompleteBuiltInData()
{
    // Built once, on the first call; C++ initialises a function-local static exactly once even
    // when several threads call at the same time.
    static const std::string data = [] {
        std::string out;
        // Array order becomes line order, and the parser relies on it: a library header must come
        // before its functions, and each function before its information lines.
        for (const char* line : kBuiltInLines) {
            out += line;
            // CR alone ends a line for the parser. Putting it after every entry, the last one
            // included, makes each entry exactly one line; an entry holding no CR or LF can never
            // split into two.
            out += '\r';
        }
        // For an empty table this would be ""; here it is the entries joined, each ending in CR.
        return out;
    }();
    return data;
}

}  // namespace pennix
