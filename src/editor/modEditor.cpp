/*
 * Keeps the editor's table of open documents and drives what happens to them: opening, saving,
 * closing, timed saves, running, key and pop-up menu input, and status texts. Each slot in m_slots
 * owns one clsEditorBox and carries bookkeeping beside it: in use, untitled number, id, last seen
 * edit count, timed-save counter and tab mark. m_active names the slot that input, runs and status
 * act on. Every change is reported outward through the ports (tabs, alerts, windows, run,
 * workplace), addressed by slot index. pEditor_Init must run first: while m_slots is empty, New,
 * Open, OpenSample and Run return 0. A Python run is finished by two later pEditor_RunTick calls.
 */
#include "editor/modEditor.h"

#include "editor/modCodeSamples.h"
#include "editor/modKeyTable.h"
#include "files/modFileAccess.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <set>
#include <sstream>

namespace pennix {
namespace {

// Kinds passed to workplace.FolderLookup: the program folder that run.py is written to, and the
// starting folders of the save and open dialogs.
constexpr int kFolderKindApp = 1;
constexpr int kFolderKindSave = 2;
constexpr int kFolderKindOpen = 3;

// Headlines of the notices raised when an open or a save fails, and when bytes were dropped while
// loading a file.
const char* const kOpenFailedHeadline = "File Not Opened";
const char* const kSaveFailedHeadline = "File Not Saved";
const char* const kDroppedHeadline = "Characters Left Out";

// Strips blanks, tabs, CR and LF from both ends, so "  -u \r\n" gives "-u"; empty or all-blank
// text gives "".
std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Returns the text after the last '/', or the whole path when there is no '/'. A path ending in
// '/' gives "", which pEditor_OpenPath reports as naming no file.
std::string lastPart(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder of a path without its trailing '/' ("/" for the root); "" when it has none.
std::string folderPart(const std::string& path)
{
    // For example, "/home/u/a.py" gives "/home/u" and "/a.py" gives "/".
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// An empty folder leaves the name relative. A folder that already ends in '/' gets no second one,
// so "/" with "run.py" gives "/run.py".
std::string joinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Relative paths are taken from the working directory once, so a later save goes to the same file.
std::string absolutePath(const std::string& path)
{
    // If absolute() fails, the path is returned unchanged rather than as an empty string.
    std::error_code ec;
    const auto abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.string();
}

// Two spellings of one file (relative, "..", a symbolic link) give the same text here.
std::string canonicalPath(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(path, ec);
    if (ec) return path;
    // weakly_canonical resolves the part that exists, including symbolic links, and keeps a tail
    // that does not exist yet, so a Save As target can still be compared. If it fails, a lexical
    // normalisation of the absolute path is used instead.
    const auto canonical = std::filesystem::weakly_canonical(abs, ec);
    return ec ? abs.lexically_normal().string() : canonical.string();
}

// Inserts a comma every three digits, counting from the right; the sign is added again at the end.
std::string grouped(std::int64_t value)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    // For 1234567 the digits are "1234567": i=4 gives "1234,567" and i=1 gives "1,234,567". With
    // three or fewer digits the loop does not run.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), 1, ',');
    return value < 0 ? "-" + digits : digits;
}

// Zero-pads the digits to at least width and never cuts them: padded(7,2) gives "07",
// padded(12345,4) gives "12345".
std::string padded(std::int64_t value, std::size_t width)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// The override is used only when its trimmed text is longer than one character; "" or "x" falls
// back to "-u".
std::string runOptions(const std::string& optionsOveride)
{
    const std::string options = trim(optionsOveride);
    return options.size() > 1 ? options : std::string("-u");
}

// Mount points in /proc/self/mounts write blanks and a few other bytes as "\ooo".
std::string unescapeMountField(const std::string& field)
{
    auto octal = [&field](std::size_t i) { return field[i] >= '0' && field[i] <= '7'; };
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Decodes only a backslash followed by exactly three octal digits that all lie inside the
        // field. Any other backslash is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            // Base-8 value: "\040" gives 0*64 + 4*8 + 0 = 32, a blank, so "/media/u/MY\040DISK"
            // becomes "/media/u/MY DISK".
            out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

// rfind starting at position 0 can only match at index 0, so this tests for a prefix without
// searching the rest of the text.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// ---- free helpers ----

const std::vector<EditorFileFilter>& EditorFileFilters()
{
    // The order of these entries is the order the open and save dialogs get; the open dialog's
    // chosen filter index is kept in Projects.ExtDfltIdx.
    static const std::vector<EditorFileFilter> filters = {
        {"Python File (*.py)", "*.py"},
        {"Text File (*.txt)", "*.txt"},
        {"All Files (*.*)", "*.*"},
    };
    return filters;
}

int ModeFromName(const std::string& name, int currentMode)
{
    // Only the last path component is examined, so a dot in a folder name does not count as an
    // extension.
    const std::string last = lastPart(name);
    const auto dot = last.find_last_of('.');
    // With no dot, or a trailing dot ("Makefile", "a."), the current mode is kept. Any other
    // extension decides the mode, and an unknown one such as "md" gives Text.
    if (dot == std::string::npos || dot + 1 == last.size()) return currentMode;
    std::string ext = last.substr(dot + 1);
    // Case is ignored: "RUN.PY" gives Python mode.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "py") return kModePython;
    if (ext == "mpy") return kModeCircuitPython;
    if (ext == "nc") return kModeGCode;
    return kModeText;
}

std::string ModeStatusText(int mode)
{
    switch (mode) {
    case kModePython: return "Mode: Python";
    case kModeCircuitPython: return "Mode: Circuit Py";
    case kModeGCode: return "Mode: G-Code";
    default: return "Mode: Text";
    }
}

std::string DefaultExtension(int mode)
{
    // The mode is clamped to 0..3 before the switch; any value that matches none of the three
    // cases gives ".txt".
    switch (std::clamp(mode, 0, 3)) {
    case kModePython: return ".py";
    case kModeCircuitPython: return ".mpy";
    case kModeGCode: return ".nc";
    default: return ".txt";
    }
}

std::string BuildCommandLine(const std::string& pythonPath, const std::string& optionsOveride,
                             const std::string& appFolder)
{
    // For example, "/usr/bin/python3" with an empty override and folder "/opt/app" gives
    // "\"/usr/bin/python3\" -u \"/opt/app/run.py\"". The options are not quoted.
    return quoted(pythonPath) + " " + runOptions(optionsOveride) + " " + quoted(joinPath(appFolder, "run.py"));
}

RunCommand BuildRunCommand(const std::string& pythonPath, const std::string& optionsOveride,
                           const std::string& appFolder)
{
    RunCommand command;
    command.program = pythonPath;
    std::istringstream words(runOptions(optionsOveride));
    // std::quoted keeps a double-quoted word whole, so the options -X "a b" become the two
    // arguments -X and a b. run.py is always the last argument.
    for (std::string word; words >> std::quoted(word);) command.arguments.push_back(word);
    command.arguments.push_back(joinPath(appFolder, "run.py"));
    // The joined text is kept beside the argument list; StartRun shows it in the terminal and
    // keeps it in m_lastCommandLine.
    command.commandLine = BuildCommandLine(pythonPath, optionsOveride, appFolder);
    return command;
}

EditorStatusTexts StatusTexts(const EditorStatus& status, std::int64_t charCount, const std::string& zoomLabel, int mode)
{
    EditorStatusTexts texts;
    texts.position = "Col:" + padded(status.caretColumn, 2) + "  Line:" + padded(std::int64_t{status.caretLine} + 1, 4);
    texts.zoom = "Zoom:" + zoomLabel;
    texts.file = "FileBytes:" + grouped(charCount) + "  FileLines:" + grouped(status.lineCount);
    // The line-end label is fixed; it does not depend on the document.
    texts.lineEnds = "CRLF";
    texts.mode = ModeStatusText(mode);
    return texts;
}

// Maps the TimedSave setting to a count of pEditor_SecondTick calls: 1, 2 and 3 give 300, 600 and
// 900. Any other value gives 0, which turns timed saves off.
int TimedSavePeriod(int timedSave)
{
    switch (timedSave) {
    case 1: return 300;
    case 2: return 600;
    case 3: return 900;
    default: return 0;
    }
}

// Scans mount-table text line by line and returns the first mount point whose last component
// equals name exactly (case counts). "/dev/sdb1 /media/u/CIRCUITPY vfat ..." gives
// "/media/u/CIRCUITPY" for "CIRCUITPY". Returns "" when nothing matches.
std::string FindMountedVolume(const std::string& name, const std::string& mountsText)
{
    // An empty name would match a mount point that ends in '/', so it is refused at once.
    if (name.empty()) return {};
    std::istringstream lines(mountsText);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device, mountPoint;
        // A line with fewer than two fields is skipped.
        if (!(fields >> device >> mountPoint)) continue;
        mountPoint = unescapeMountField(mountPoint);
        // Only places where removable volumes are mounted: a name like "sys" must not find /sys.
        if (!startsWith(mountPoint, "/media/") && !startsWith(mountPoint, "/run/media/") &&
            !startsWith(mountPoint, "/mnt/"))
            continue;
        if (lastPart(mountPoint) == name) return mountPoint;
    }
    return {};
}

std::string MountedVolumeLookup(const std::string& name)
{
    // /proc files report size 0, so they are read as a stream rather than by size.
    std::ifstream in("/proc/self/mounts");
    // When the mount table cannot be opened the lookup gives "", the same as not finding the
    // volume.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return FindMountedVolume(name, text.str());
}

// Turns the CircuitPython drive setting into a folder. An absolute path is used directly if the
// folder exists. "E:", "E:\" and "E:/" are cut to "E", and that name, like any other text, is
// passed to the lookup. Returns "" when the setting is empty, the path is missing, or no lookup is
// set.
std::string BoardFolder(const std::string& drive, const VolumeLookup& lookup)
{
    std::string d = trim(drive);
    if (d.empty()) return {};
    if (d.front() == '/') {
        while (d.size() > 1 && d.back() == '/') d.pop_back();
        return FolderExists(d) ? d : std::string();
    }
    // d is non-empty here, so d[0] is valid; the checks on d[1] and d[2] come only after the size
    // checks.
    const bool letterForm = std::isalpha(static_cast<unsigned char>(d[0])) && d.size() >= 2 && d.size() <= 3 &&
                            d[1] == ':' && (d.size() == 2 || d[2] == '\\' || d[2] == '/');
    if (letterForm) d.resize(1);
    return lookup ? lookup(d) : std::string();
}

// ---- the table ----

modEditor::modEditor(Settings& settings, DocumentPorts ports, std::string userName)
    : m_settings(settings), m_ports(ports), m_userName(std::move(userName)), m_volumeLookup(MountedVolumeLookup)
{
    // ChooseSlot never asks for a slot at index kEditorSlotMax or beyond, so after this reserve,
    // push_back never reallocates and references to slots stay valid.
    m_slots.reserve(kEditorSlotMax);
}

modEditor::~modEditor() = default;

int modEditor::Resolve(int slot) const noexcept
{
    // kActive stands for the active slot. A closed slot or an out-of-range index resolves to -1,
    // and every accessor below returns its empty value for it.
    if (slot == kActive) slot = m_active;
    return pInUse(slot) ? slot : -1;
}

bool modEditor::pInUse(int slot) const noexcept
{
    return slot >= 0 && slot < pSlotCount() && m_slots[static_cast<std::size_t>(slot)].inUse;
}

clsEditorBox* modEditor::pDocument(int slot) noexcept
{
    const int s = Resolve(slot);
    return s < 0 ? nullptr : m_slots[static_cast<std::size_t>(s)].box.get();
}

const clsEditorBox* modEditor::pDocument(int slot) const noexcept
{
    const int s = Resolve(slot);
    return s < 0 ? nullptr : m_slots[static_cast<std::size_t>(s)].box.get();
}

// Untitled numbers are positive only for Untitled documents; named documents and unresolved slots
// give 0.
int modEditor::pUntitledNumber(int slot) const noexcept
{
    const int s = Resolve(slot);
    return s < 0 ? 0 : m_slots[static_cast<std::size_t>(s)].untitled;
}

// The setting is clamped, so 0 gives 3 and a value above kEditorSlotMax gives kEditorSlotMax.
int modEditor::DocNumMax() const noexcept { return std::clamp(m_settings.General.DocNumMax, 3, kEditorSlotMax); }

int modEditor::pFreePlaces() const noexcept { return DocNumMax() - m_openCount; }

// Counts in-use documents whose edit count is above 0, whether or not their tab shows a mark.
int modEditor::pDocsWithEdits() const noexcept
{
    return static_cast<int>(std::count_if(m_slots.begin(), m_slots.end(),
                                          [](const Slot& s) { return s.inUse && s.box->pGetEditCnt() > 0; }));
}

int modEditor::pActiveEditCount() const noexcept
{
    const clsEditorBox* doc = pDocument(kActive);
    return doc ? doc->pGetEditCnt() : 0;
}

// A fresh id is drawn whenever a slot is reset, so a stored id stops finding a slot once its
// document is closed or replaced; 0 never matches.
std::uint64_t modEditor::pDocumentId(int slot) const noexcept
{
    const int s = Resolve(slot);
    return s < 0 ? 0 : m_slots[static_cast<std::size_t>(s)].id;
}

int modEditor::pSlotOfDocument(std::uint64_t id) const noexcept
{
    for (int i = 0; i < pSlotCount(); ++i) {
        if (id != 0 && m_slots[static_cast<std::size_t>(i)].inUse && m_slots[static_cast<std::size_t>(i)].id == id) return i;
    }
    return -1;
}

// Unlike the other accessors, the index is not resolved, so kActive gives 0. Closed slots keep
// their count until they are reused, but pEditor_Close sets it to 0.
int modEditor::pTimedSaveCount(int slot) const noexcept
{
    return slot >= 0 && slot < pSlotCount() ? m_slots[static_cast<std::size_t>(slot)].timedSaves : 0;
}

// Picks the smallest positive number not held by an open Untitled document: with Untitled1 and
// Untitled3 open it gives 2. The extension comes from the default mode setting, not the current
// mode.
std::string modEditor::NewUntitledName(int& number) const
{
    std::set<int> held;
    for (const Slot& s : m_slots) {
        if (s.inUse && s.untitled > 0) held.insert(s.untitled);
    }
    // Beside a single document, New still says "Untitled2": the lone document reads as the first.
    if (m_openCount == 1) held.insert(1);
    number = 1;
    while (held.count(number) != 0) ++number;
    return "Untitled" + std::to_string(number) + DefaultExtension(m_settings.IDEMode.Default);
}

// Tries, in order: taking over slot 0 if it is an empty, pathless document (never for New);
// refusing when the open count has reached DocNumMax; the lowest closed slot; appending while
// below kEditorSlotMax. Returns -1 when none applies. reuse is set only in the first case, which
// needs no free place.
int modEditor::ChooseSlot(DocKind kind, bool& reuse) const noexcept
{
    reuse = false;
    if (m_slots.empty()) return 0;
    // Only slot 0 is checked. Its edit count is not looked at, so a document that was typed into
    // and emptied again is taken over too.
    if (kind != DocKind::New && m_slots[0].inUse && m_slots[0].box->pGetCharCnt() == 0 &&
        m_slots[0].box->pGetFilePathWName().empty()) {
        // Only the untitled empty document is taken over; an opened empty file stays a document.
        reuse = true;
        return 0;
    }
    // The limit counts open documents, not slots in the vector, so closed slots do not use it up.
    if (m_openCount >= DocNumMax()) return -1;
    for (int i = 0; i < pSlotCount(); ++i) {
        if (!m_slots[static_cast<std::size_t>(i)].inUse) return i;
    }
    return pSlotCount() < kEditorSlotMax ? pSlotCount() : -1;
}

// Gives the slot a new id and clears its counters; the caller then sets the untitled number.
// inUse, marked and timedSaves are left for the caller.
void modEditor::ResetSlotState(Slot& s)
{
    s.untitled = 0;
    s.id = m_nextId++;
    s.seenEditCnt = 0;
    s.timedCounter = 0;
}

// Builds a document in the slot ChooseSlot gives and makes it active: name, grow the vector if
// needed, count it, reset, initialise the box with the current settings, update the tab and the
// caption. Returns the slot, or -1 after the document-limit message. ActiveDocumentChanged is left
// to the caller.
int modEditor::MakeDocument(DocKind kind, const std::string& path, const std::string& name)
{
    bool reuse = false;
    const int slot = ChooseSlot(kind, reuse);
    if (slot < 0) {
        m_ports.alerts.RaiseMessage(MessageId::DocumentLimit, "");
        return -1;
    }
    int number = 0;
    std::string docName = name;
    // Only start-up and New documents get an Untitled name and number; opened files and samples
    // keep the given name with number 0.
    if (kind == DocKind::Startup || kind == DocKind::New) docName = NewUntitledName(number);

    // A slot equal to the count means ChooseSlot asked to append a new slot.
    if (slot == pSlotCount()) {
        Slot fresh;
        fresh.box = std::make_unique<clsEditorBox>();
        m_slots.push_back(std::move(fresh));
    }
    Slot& s = m_slots[static_cast<std::size_t>(slot)];
    // A taken-over slot is already counted in m_openCount, so the count is raised only for a new
    // place.
    if (!reuse) {
        s.inUse = true;
        ++m_openCount;
    }
    ResetSlotState(s);
    s.untitled = number;
    m_active = slot;
    s.box->pInit(slot, path, docName, EditorConfigFrom(m_settings));
    s.box->pSetServices(&m_ports.services);
    if (reuse) {
        // The taken-over tab keeps its place and gets the new name; the mark is forced so the tab
        // matches the new document whatever it showed before.
        m_ports.tabs.FileTabTask(TabTask::SetText, slot, docName);
        RefreshMark(slot, true);
    } else {
        // Cleared so the first RefreshMark compares against an unmarked tab.
        s.marked = false;
        m_ports.tabs.FileTabTask(TabTask::Add, slot, docName);
    }
    SetCaptionFor(slot);
    return slot;
}

void modEditor::SetCaptionFor(int slot)
{
    const clsEditorBox& doc = *m_slots[static_cast<std::size_t>(slot)].box;
    // The caption shows the full path when there is one, else the document name. The mode is taken
    // from the same text, so an Untitled name's extension also sets the mode.
    const std::string& text = doc.pGetFilePathWName().empty() ? doc.pGetFileName() : doc.pGetFilePathWName();
    // With UserNameShow on, a user "u" gives "<u> /home/u/a.py".
    m_caption = m_settings.General.UserNameShow ? "<" + m_userName + "> " + text : text;
    m_ports.tabs.SetCaption(m_caption);
    const int mode = ModeFromName(text, m_mode);
    // ModeChanged is sent only on a real change; a name with no extension keeps the current mode.
    if (mode != m_mode) {
        m_mode = mode;
        m_ports.tabs.ModeChanged(m_mode);
    }
}

void modEditor::RefreshMark(int slot, bool force)
{
    Slot& s = m_slots[static_cast<std::size_t>(slot)];
    // An edited document that was emptied again has nothing to lose, so it shows no mark.
    const bool changed = s.box->pGetEditCnt() > 0 && s.box->pGetCharCnt() > 0;
    // Without force, the tab is told only when the mark really changes; it gets "y" or "n".
    if (changed == s.marked && !force) return;
    s.marked = changed;
    m_ports.tabs.FileTabTask(TabTask::SetChangedMark, slot, changed ? "y" : "n");
}

void modEditor::NoteEdits(int slot)
{
    Slot& s = m_slots[static_cast<std::size_t>(slot)];
    const std::int32_t edits = s.box->pGetEditCnt();
    // Nothing happens unless the box's edit count differs from the last one seen; SaveSlot records
    // the count after a save, so the save itself does not count as an edit.
    if (edits == s.seenEditCnt) return;
    s.seenEditCnt = edits;
    // A save (edit count back to 0) does not restart a running counter, nor start one.
    if (edits > 0 && s.timedCounter == 0) s.timedCounter = 1;
}

void modEditor::pEditor_Init()
{
    // Runs only once: while slots exist, later calls do nothing.
    if (!m_slots.empty()) return;
    m_mode = std::clamp(m_settings.IDEMode.Default, 0, 3);
    // No document is open yet, so the start-up document gets slot 0 and the name Untitled1.
    MakeDocument(DocKind::Startup, "", "");
    // Sent explicitly because SetCaptionFor reports a mode only when it differs from the one
    // already set.
    m_ports.tabs.ModeChanged(m_mode);
    m_ports.tabs.ActiveDocumentChanged(m_active);
}

int modEditor::pEditor_New()
{
    // Returns 0 before pEditor_Init, -1 at the document limit, and 1 when the new document is
    // active.
    if (m_slots.empty()) return 0;
    const int slot = MakeDocument(DocKind::New, "", "");
    if (slot < 0) return -1;
    m_ports.tabs.ActiveDocumentChanged(slot);
    return 1;
}

int modEditor::pEditor_OpenPath(const std::string& path, OpenSource source)
{
    if (m_slots.empty()) return 0;
    const std::string full = absolutePath(path);
    const std::string name = lastPart(full);
    // An empty path, or one ending in '/', has no file name and is refused before any lookup.
    if (path.empty() || name.empty()) {
        m_ports.alerts.Notice(kOpenFailedHeadline, "\"" + path + "\" names no file.");
        return -1;
    }
    // The duplicate test compares canonical paths, so "a.py", "./a.py" and a link to it all count
    // as the open file; it runs before m_lastFolder changes.
    if (SlotWithFile(full, -1) >= 0) {
        m_ports.alerts.ShowFileOpenAlready();
        return -1;
    }
    // Only dialog opens move the remembered folder, and they do so even when the file turns out to
    // be missing.
    if (source == OpenSource::Dialog) m_lastFolder = folderPart(full);
    if (!FileExists(full)) {
        // An entry from the recent list raises a message id; other sources get a notice with the
        // system's no-such-file text.
        if (source == OpenSource::Recent)
            m_ports.alerts.RaiseMessage(MessageId::FileNotFound, "");
        else
            m_ports.alerts.Notice(kOpenFailedHeadline, "\"" + full + "\": " + std::strerror(ENOENT));
        return -1;
    }
    // A full table is told before a large file is read for nothing.
    bool reuse = false;
    // The same slot choice is repeated in MakeDocument after the read; nothing opens or closes in
    // between.
    if (ChooseSlot(DocKind::OpenPath, reuse) < 0) {
        m_ports.alerts.RaiseMessage(MessageId::DocumentLimit, "");
        return -1;
    }
    ByteBuffer text;
    TextIntake intake;
    std::string reason;
    // The line-split setting goes to the reader. A negative result means nothing was loaded, and
    // the reader's reason is shown.
    if (ReadTextFile(full, m_settings.Editor.LineLenSplit, text, &intake, &reason) < 0) {
        m_ports.alerts.Notice(kOpenFailedHeadline, "\"" + full + "\": " + reason);
        return -1;
    }
    const int slot = MakeDocument(DocKind::OpenPath, full, name);
    if (slot < 0) return -1;
    // If this was the last document, pEditor_Close turns it back into a fresh Untitled1 instead of
    // removing it.
    if (m_slots[static_cast<std::size_t>(slot)].box->pLoadNormalisedText(std::move(text)) < 0) {
        // Never leave an empty document bound to the file: a later save would empty it.
        pEditor_Close(slot);
        m_ports.alerts.Notice(kOpenFailedHeadline, "\"" + full + "\": " + std::strerror(ENOMEM));
        return -1;
    }
    SetCaptionFor(slot);
    m_ports.windows.StopEffects();
    m_ports.tabs.ActiveDocumentChanged(slot);
    m_ports.workplace.RecentFileAdd(full);
    // Dropped bytes are reported only after the document is open and active; the open still
    // succeeds.
    if (intake.droppedBytes > 0) {
        m_ports.alerts.Notice(kDroppedHeadline, std::to_string(intake.droppedBytes) + " bytes of \"" + name +
                                            "\" are not text and were left out.");
    }
    return 1;
}

int modEditor::pEditor_OpenWithDialog()
{
    if (m_slots.empty()) return 0;
    // The dialog starts in the last folder used, or in the workplace's open folder when no folder
    // has been remembered yet.
    const std::string folder = m_lastFolder.empty() ? m_ports.workplace.FolderLookup(kFolderKindOpen) : m_lastFolder;
    // A setting of 0 or below starts the dialog at filter 1. The setting is written back only when
    // the user picks a different filter.
    const int start = m_settings.Projects.ExtDfltIdx <= 0 ? 1 : m_settings.Projects.ExtDfltIdx;
    int index = start;
    const auto path = m_ports.prompts.AskOpenPath(kOpenDialogTitle, folder, EditorFileFilters(), index);
    // A cancelled dialog returns 0 with no notice.
    if (!path) return 0;
    if (index != start) {
        m_settings.Projects.ExtDfltIdx = index;
        m_ports.workplace.WriteSettings(kSecProjects);
    }
    return pEditor_OpenPath(*path, OpenSource::Dialog);
}

int modEditor::pEditor_OpenRecent(const std::string& path) { return pEditor_OpenPath(path, OpenSource::Recent); }

int modEditor::pEditor_OpenSample(int index)
{
    if (m_slots.empty()) return 0;
    const std::string name = CodeSampleName(index);
    // An index outside the samples gives an empty name and returns 0 without making a document.
    if (name.empty()) return 0;
    // The sample has no path, so its first save goes through the save dialog.
    const int slot = MakeDocument(DocKind::Sample, "", name);
    if (slot < 0) return -1;
    m_slots[static_cast<std::size_t>(slot)].box->pFileOpenSample(CodeSampleText(index), name);
    SetCaptionFor(slot);
    m_ports.windows.StopEffects();
    m_ports.tabs.ActiveDocumentChanged(slot);
    return 1;
}

int modEditor::SlotWithFile(const std::string& path, int except) const
{
    // Every open document's path is made canonical on each call, so spellings such as relative
    // paths and links compare equal. except lets a document save over its own file.
    const std::string wanted = canonicalPath(path);
    for (int i = 0; i < pSlotCount(); ++i) {
        const Slot& s = m_slots[static_cast<std::size_t>(i)];
        if (i == except || !s.inUse || s.box->pGetFilePathWName().empty()) continue;
        if (canonicalPath(s.box->pGetFilePathWName()) == wanted) return i;
    }
    return -1;
}

// Writes the slot to path. On success, Untitled numbering ends, the edit count is recorded so
// NoteEdits sees no new edit, and the mark is refreshed. Returns the bytes written, or -1 after a
// notice. The timed-save counter is not touched.
std::int64_t modEditor::SaveSlot(int slot, const std::string& path)
{
    Slot& s = m_slots[static_cast<std::size_t>(slot)];
    std::string reason;
    const std::int64_t written = s.box->pFileSave(path, SaveKind::Document, &reason);
    if (written < 0) {
        m_ports.alerts.Notice(kSaveFailedHeadline, "\"" + path + "\": " + reason);
        return -1;
    }
    s.untitled = 0;
    s.seenEditCnt = s.box->pGetEditCnt();
    RefreshMark(slot, false);
    return written;
}

std::int64_t modEditor::pEditor_Save(SaveRequest request, int slot)
{
    const int s = Resolve(slot);
    if (s < 0) return 0;
    clsEditorBox& doc = *m_slots[static_cast<std::size_t>(s)].box;
    std::string path = doc.pGetFilePathWName();

    // Save As, or a document with no path, goes through the dialog; otherwise the document is
    // written to its own path.
    if (request == SaveRequest::SaveAs || path.empty()) {
        const std::string folder = m_lastFolder.empty() ? m_ports.workplace.FolderLookup(kFolderKindSave) : m_lastFolder;
        const auto chosen = m_ports.prompts.AskSavePath(kSaveDialogTitle, folder, doc.pGetFileName(), EditorFileFilters());
        // A cancelled dialog or an empty answer returns 0.
        if (!chosen || chosen->empty()) return 0;
        const std::string full = absolutePath(*chosen);
        // A target open in another slot is refused; the slot being saved is excluded, so saving a
        // document over its own file works.
        if (SlotWithFile(full, s) >= 0) {
            m_ports.alerts.ShowFileOpenAlready();
            return -1;
        }
        m_lastFolder = folderPart(full);
        const std::int64_t written = SaveSlot(s, full);
        if (written < 0) return -1;
        // The tab takes the document's file name as it stands after the save.
        m_ports.tabs.FileTabTask(TabTask::SetText, s, doc.pGetFileName());
        // When a document other than the active one is saved, the caption stays with the active
        // document and its tab is raised again.
        if (s == m_active)
            SetCaptionFor(s);
        else
            m_ports.tabs.FileTabTask(TabTask::Raise, m_active, "");
        return written;
    }

    // A bare name is placed in the last folder used: "a.py" with "/home/u" becomes "/home/u/a.py".
    // With no folder remembered it stays relative.
    if (path.find('/') == std::string::npos && !m_lastFolder.empty()) path = joinPath(m_lastFolder, path);
    const std::int64_t written = SaveSlot(s, path);
    if (written < 0) return -1;
    if (s == m_active) SetCaptionFor(s);
    return written;
}

int modEditor::pEditor_Close(int slot)
{
    const int s = Resolve(slot);
    if (s < 0) return 0;
    Slot& closing = m_slots[static_cast<std::size_t>(s)];
    // Closing asks nothing about unsaved edits here; it returns 0 only for an unresolved slot.
    if (m_openCount == 1) {
        // The last document is never removed: it becomes a fresh start-up document.
        ResetSlotState(closing);
        // The last document is reset in place: it keeps its slot and tab, becomes Untitled1 with
        // the default extension, and has its mark forced.
        closing.untitled = 1;
        m_active = s;
        const std::string name = "Untitled1" + DefaultExtension(m_settings.IDEMode.Default);
        closing.box->pInit(s, "", name, EditorConfigFrom(m_settings));
        m_ports.tabs.FileTabTask(TabTask::SetText, s, name);
        RefreshMark(s, true);
        SetCaptionFor(s);
    } else {
        ResetSlotState(closing);
        // The slot is freed but stays in the vector, so other documents keep their slot indices,
        // which the tabs use as keys.
        closing.inUse = false;
        closing.marked = false;
        closing.timedSaves = 0;
        // The object stays for reuse; its text need not.
        closing.box->pInit(s, "", "", EditorConfigFrom(m_settings));
        --m_openCount;
        m_ports.tabs.FileTabTask(TabTask::Delete, s, "");
        if (s == m_active) {
            // The new active document is the open one with the highest slot: with 0, 1 and 2 open,
            // closing active 0 makes 2 active.
            for (int i = pSlotCount() - 1; i >= 0; --i) {
                if (m_slots[static_cast<std::size_t>(i)].inUse) {
                    m_active = i;
                    break;
                }
            }
            m_ports.tabs.FileTabTask(TabTask::Raise, m_active, "");
            SetCaptionFor(m_active);
        }
    }
    // Both sent in every case, even when the closed document was not the active one.
    m_ports.tabs.ActiveDocumentChanged(m_active);
    m_ports.windows.OutlineClear();
    return 1;
}

int modEditor::pEditor_FileTabClick(int index)
{
    // The index must be an open slot; kActive is not resolved here and gives 0.
    if (!pInUse(index)) return 0;
    m_ports.windows.StopEffects();
    m_ports.windows.HideAutoComplete();
    m_active = index;
    m_ports.tabs.FileTabTask(TabTask::Raise, index, "");
    SetCaptionFor(index);
    m_ports.tabs.ActiveDocumentChanged(index);
    return 1;
}

void modEditor::pEditor_Edited(int slot)
{
    const int s = Resolve(slot);
    // Called after every handled key and pop-up action: it notes new edits for timed saves, then
    // updates the tab mark.
    if (s < 0) return;
    NoteEdits(s);
    RefreshMark(s, false);
}

void modEditor::pEditor_SecondTick()
{
    const int period = TimedSavePeriod(m_settings.AutoSave.TimedSave);
    // With timed saves off, counters neither advance nor start.
    if (period == 0) return;
    for (int i = 0; i < pSlotCount(); ++i) {
        Slot& s = m_slots[static_cast<std::size_t>(i)];
        if (!s.inUse) continue;
        NoteEdits(i);
        if (s.timedCounter == 0) continue;
        // The counter starts at 1 and goes up on each tick; after period ticks it passes period.
        // With period 300, an edit noted before tick 1 sets 1, tick 300 raises it to 301, and the
        // save runs.
        if (++s.timedCounter <= period) continue;
        s.timedCounter = 0;
        // Counts every expiry, including those where nothing is written below.
        ++s.timedSaves;
        // Untitled documents have nowhere to go; unchanged ones have nothing to write.
        if (!s.box->pGetFilePathWName().empty() && s.box->pGetEditCnt() > 0) SaveSlot(i, s.box->pGetFilePathWName());
    }
}

int modEditor::pEditor_Run(RunSource source, int slot)
{
    if (m_slots.empty()) return 0;
    // A slot other than the active one is activated first; a closed slot returns 0.
    if (slot != kActive && slot != m_active && pEditor_FileTabClick(slot) == 0) return 0;
    // G-code only shows the toolpath view: nothing is saved, no terminal is shown and no run is
    // logged.
    if (m_mode == kModeGCode) {
        m_ports.run.ShowToolpathView();
        return 1;
    }
    clsEditorBox& doc = *m_slots[static_cast<std::size_t>(m_active)].box;
    const std::string path = doc.pGetFilePathWName();
    if (source == RunSource::JustRunIt) {
        // Marks the document so that later runs of it as an Untitled document are allowed without
        // a name.
        doc.pSetRunWithoutSaveState(true);
    } else if (!path.empty() || doc.pGetRunWithoutSaveState()) {
        // An unchanged document is not rewritten: the file may have been edited elsewhere.
        if (m_settings.AutoSave.SaveOnRun && !path.empty() && doc.pGetEditCnt() > 0) SaveSlot(m_active, path);
    } else {
        // An Untitled document not marked for running without a save gets a message and no run;
        // the terminal is not shown.
        m_ports.alerts.RaiseMessage(MessageId::NoDocumentName, "");
        return 0;
    }

    m_ports.run.TerminalShow();
    if (m_mode == kModeCircuitPython) {
        const std::string board = BoardFolder(m_settings.CircuitPython.Drive, m_volumeLookup);
        // The document is copied to code.py in the board folder. No board folder, a failed write,
        // or 0 bytes arms the upload error, but the terminal run still starts.
        const std::int64_t written = board.empty() ? -1 : doc.pFileSave(joinPath(board, "code.py"), SaveKind::RunCopy);
        if (written <= 0) m_ports.alerts.ArmUploadError();
        m_ports.run.TerminalRunStart();
    } else if (m_mode == kModePython) {
        m_ports.windows.StopEffects();
        m_ports.run.CloseErrorWindows();
        // A missing interpreter path is reported, but the run goes on; StartRun then shows the
        // start failure in the terminal.
        if (trim(m_settings.General.PythonPath).empty()) m_ports.alerts.RaiseMessage(MessageId::NoInterpreterPath, "");
        // Without a known program folder there is nowhere safe for run.py (never the working directory).
        const std::string appFolder = m_ports.workplace.FolderLookup(kFolderKindApp);
        if (appFolder.empty() || doc.pFileSave(joinPath(appFolder, "run.py"), SaveKind::RunCopy) <= 0)
            m_ports.run.TerminalText("Error: run.py Save", TermKind::Message);
        if (m_settings.AutoClose.Enabled) m_ports.run.AutoClose(m_settings.AutoClose.WindowName);
        // The process is not started here: pEditor_RunTick moves the state Prepared to Starting to
        // Idle and starts the process on its second call. Text mode sets no state and starts
        // nothing.
        m_runState = RunState::Prepared;
    }
    m_ports.run.RunLogStart(m_active, doc.pGetFileName(), doc.pGetCharCnt());
    return 1;
}

// Advances a prepared Python run one step per call; in any other state it does nothing.
void modEditor::pEditor_RunTick()
{
    if (m_runState == RunState::Prepared) {
        m_runState = RunState::Starting;
    } else if (m_runState == RunState::Starting) {
        m_runState = RunState::Idle;
        StartRun();
    }
}

void modEditor::StartRun()
{
    const std::string& pythonPath = m_settings.General.PythonPath;
    const RunCommand command =
        BuildRunCommand(pythonPath, m_settings.General.OptionsOveride, m_ports.workplace.FolderLookup(kFolderKindApp));
    m_lastCommandLine = command.commandLine;
    m_ports.run.TerminalRunStart();
    m_ports.run.TerminalText(command.commandLine, TermKind::Command);
    std::string reason;
    // A negative result puts the interpreter path and the reason, on CRLF-separated lines, into
    // both the terminal and the run log.
    if (m_ports.run.StartProcess(command, &reason) < 0) {
        const std::string text = "Compiler/Interpreter Path Error\r\n Path=" + pythonPath + "\r\n WinAPI: " + reason;
        m_ports.run.TerminalText(text, TermKind::Message);
        m_ports.run.RunLogShellError(text);
    }
}

// ---- editing input ----

int modEditor::pEditor_KeyDown(int keyCode, CapsLock caps, int shiftMask)
{
    // Modifier keys alone return 0 at once and leave the key sequence below unchanged.
    if (keyCode == kKeyCapsLock || keyCode == kKeyShift || keyCode == kKeyCtrl) return 0;
    clsEditorBox* doc = pDocument(kActive);
    // While the left button drags a selection no key counts, not even a shortcut.
    if (doc == nullptr || doc->pGetMouseState() == 1) return 0;
    // The key and what it does reach the view as one change, so it scrolls once, by the key's rule.
    const clsEditorBox::ChangeBatch batch(*doc);
    // Settings may change between keys (preferences); the document always types by the current ones.
    doc->pSetInputOptions(EditorConfigFrom(m_settings));
    // Shortcuts count as keys too: after any key the view brings the caret back into sight.
    doc->pNoteKey();
    // Only Ctrl or Alt make a shortcut; Shift alone does not.
    const bool shortcutMods = (shiftMask & (kMaskCtrl | kMaskAlt)) != 0;
    if (!shortcutMods) m_ports.windows.AutoCompleteKeyPressed();
    // The key table gives an EditorAction, a MenuCommand, or nothing.
    std::optional<KeyCommand> command = KeyCommandFor(keyCode, shiftMask);
    // The document's own keys (Delete, Home, Shift+arrows...) count as typed keys unless Ctrl or
    // Alt is held: they reach pKeyPress, sound and end the key sequence below.
    if (command && !shortcutMods) {
        const auto* action = std::get_if<EditorAction>(&*command);
        // Without Ctrl or Alt, a document key such as Delete is dropped here and reaches the plain
        // typing path. With Ctrl it stays and reaches the default case below, which types it
        // without the key sound.
        if (action != nullptr && IsDocumentKey(*action)) command.reset();
    }
    if (command) {
        if (const auto* action = std::get_if<EditorAction>(&*command)) {
            switch (*action) {
            // Screenshot and Run return at once, without the edit bookkeeping that follows the
            // other shortcuts.
            case EditorAction::Screenshot: m_ports.windows.ShowScreenshotWindow(); return 1;
            case EditorAction::Run: pEditor_Run(RunSource::Command); return 1;
            case EditorAction::Cut: doc->pClipboardCopyCut(0, ClipboardAction::Cut); break;
            case EditorAction::LibraryInfo: doc->pShowLibInfo(); break;
            case EditorAction::DamageScreen: m_ports.windows.ShowDamageScreen(); break;
            default: doc->pKeyPress(keyCode, caps, shiftMask); break;  // a document key with Ctrl
            }
        } else {
            switch (std::get<MenuCommand>(*command)) {
            case MenuCommand::Copy: doc->pClipboardCopyCut(0, ClipboardAction::Copy); break;
            case MenuCommand::Paste: doc->pClipboardPaste(0); break;
            case MenuCommand::Undo: doc->pUndo(); break;
            case MenuCommand::Find: m_ports.windows.ShowFindWindow(); break;
            case MenuCommand::Open: m_ports.windows.OpenFileCommand(); break;
            case MenuCommand::Save: pEditor_Save(SaveRequest::Save); break;
            case MenuCommand::SaveAs: pEditor_Save(SaveRequest::SaveAs); break;
            case MenuCommand::RunLog: m_ports.windows.ShowRunLog(); break;
            case MenuCommand::ZoomIn: m_ports.windows.Zoom(+1); break;
            case MenuCommand::ZoomOut: m_ports.windows.Zoom(-1); break;
            case MenuCommand::ZoomReset: m_ports.windows.Zoom(0); break;
            // A menu command not listed here returns 0 and changes nothing.
            default: return 0;
            }
        }
        // Every handled shortcut then updates edits and the tab mark, since it may have changed
        // the text.
        pEditor_Edited();
        return 1;
    }
    // Other keys with Ctrl or Alt, and the other function keys, do nothing.
    if (shortcutMods || (keyCode >= kKeyF1 && keyCode <= kKeyF16)) return 0;
    doc->pKeyPress(keyCode, caps, shiftMask);
    m_ports.windows.KeyboardSound(keyCode);
    // m_eggPos is the index of the next key expected in this sequence; only keys that reach the
    // document are matched. A full match shows the window and starts over.
    static constexpr int kEgg[] = {'T', 'F', 'A', 'M', 'S', 'X', kKeySpace, 'H', 'R', 'M'};
    if (keyCode == kEgg[m_eggPos]) {
        if (++m_eggPos == std::size(kEgg)) {
            m_eggPos = 0;
            m_ports.windows.ShowEasterEgg();
        }
    } else {
        // After a wrong key, matching restarts at 1 if that key is the first of the sequence, else
        // at 0: 'T','T','F' leaves the position at 2.
        m_eggPos = keyCode == kEgg[0] ? 1 : 0;
    }
    pEditor_Edited();
    return 1;
}

const std::vector<std::pair<PopUpItem, std::string>>& modEditor::PopUpItems()
{
    using P = PopUpItem;
    // The entries' order is the menu's order; each item is paired with its caption.
    static const std::vector<std::pair<PopUpItem, std::string>> items = {
        {P::Undo, "Undo"},
        {P::Cut, "Cut  (Windows clipboard)"},
        {P::Copy, "Copy  (Windows clipboard)"},
        {P::Paste, "Paste  (Windows clipboard)"},
        {P::Delete, "Delete"},
        {P::CopyToClipboard1, "Copy To Clipboard 1"},
        {P::CopyToClipboard2, "Copy To Clipboard 2"},
        {P::CopyToClipboard3, "Copy To Clipboard 3"},
        {P::PasteFromClipboard1, "Paste From Clipboard 1"},
        {P::PasteFromClipboard2, "Paste From Clipboard 2"},
        {P::PasteFromClipboard3, "Paste From Clipboard 3"},
        {P::Find, "Find"},
        {P::LibraryInfo, "Show Library Info"},
        {P::CommentLines, "Comment Line or Block"},
        {P::UncommentLines, "Uncomment Line or Block"},
        {P::InsertBlankLine, "Insert Blank Line"},
        {P::Insert2BlankLines, "Insert 2 Blank Lines"},
        {P::Insert3BlankLines, "Insert 3 Blank Lines"},
        {P::ShowOutline, "Show Outline"},
        {P::ShowClipboard, "Show Clipboard"},
    };
    return items;
}

bool modEditor::pEditor_PopUpEnabled(PopUpItem item)
{
    using P = PopUpItem;
    const clsEditorBox* doc = pDocument(kActive);
    if (doc == nullptr) return false;
    // Cut, Copy, Delete and the three copy-to items need a non-empty selection.
    const bool selection = doc->pGetSlctLen() != 0;
    switch (item) {
    case P::Cut: case P::Copy: case P::Delete:
    case P::CopyToClipboard1: case P::CopyToClipboard2: case P::CopyToClipboard3: return selection;
    case P::Paste: {
        std::string text;
        // Paste is offered only when the system clipboard gives text of positive length.
        return m_ports.services.ClipboardGetText(text) > 0;
    }
    case P::PasteFromClipboard1: case P::PasteFromClipboard2: case P::PasteFromClipboard3:
        // The clipboard number is the item's offset from PasteFromClipboard1 plus one, so
        // PasteFromClipboard3 gives 3; this needs the three items to be consecutive in PopUpItem.
        return m_ports.services.LocalClipboardCount(ToInt(item) - ToInt(P::PasteFromClipboard1) + 1) > 0;
    case P::Undo: case P::Find: case P::LibraryInfo: case P::CommentLines: case P::UncommentLines:
    case P::InsertBlankLine: case P::Insert2BlankLines: case P::Insert3BlankLines:
    case P::ShowOutline: case P::ShowClipboard: return true;
    default: return false;
    }
}

int modEditor::pEditor_PopUpReturn(PopUpItem item)
{
    using P = PopUpItem;
    clsEditorBox* doc = pDocument(kActive);
    // The enabled test is run again here, so a disabled item does nothing and returns 0 even if
    // chosen.
    if (doc == nullptr || !pEditor_PopUpEnabled(item)) return 0;
    // The current settings are applied first, as for typed keys.
    doc->pSetInputOptions(EditorConfigFrom(m_settings));
    switch (item) {
    case P::Undo: doc->pUndo(); break;
    case P::Cut: doc->pClipboardCopyCut(0, ClipboardAction::Cut); break;
    case P::Copy: doc->pClipboardCopyCut(0, ClipboardAction::Copy); break;
    case P::Paste: doc->pClipboardPaste(0); break;
    case P::Delete: doc->pDeleteMenuEvent(); break;
    case P::CopyToClipboard1: case P::CopyToClipboard2: case P::CopyToClipboard3:
        // Offset plus one gives local clipboards 1 to 3, as in the paste case.
        doc->pClipboardCopyCut(ToInt(item) - ToInt(P::CopyToClipboard1) + 1, ClipboardAction::Copy);
        break;
    case P::PasteFromClipboard1: case P::PasteFromClipboard2: case P::PasteFromClipboard3:
        doc->pClipboardPaste(ToInt(item) - ToInt(P::PasteFromClipboard1) + 1);
        break;
    case P::Find: m_ports.windows.ShowFindWindow(); break;
    case P::LibraryInfo: doc->pShowLibInfo(); break;
    case P::CommentLines: doc->pCommentLineOrBlock(CommentAction::Comment); break;
    case P::UncommentLines: doc->pCommentLineOrBlock(CommentAction::Uncomment); break;
    case P::InsertBlankLine: case P::Insert2BlankLines: case P::Insert3BlankLines:
        // Gives 1, 2 or 3 blank lines from the item's offset.
        doc->pInsertBlankLines(ToInt(item) - ToInt(P::InsertBlankLine) + 1);
        break;
    case P::ShowOutline: m_ports.windows.ShowOutline(); break;
    case P::ShowClipboard: m_ports.windows.ShowClipboards(); break;
    default: return 0;
    }
    pEditor_Edited();
    return 1;
}

EditorStatusTexts modEditor::pEditor_StatusTexts(const std::string& zoomLabel) const
{
    const clsEditorBox* doc = pDocument(kActive);
    // Without an active document, the texts are built from an empty status and 0 characters.
    if (doc == nullptr) return StatusTexts(EditorStatus{}, 0, zoomLabel, m_mode);
    return StatusTexts(doc->pGetStatus(), doc->pGetCharCnt(), zoomLabel, m_mode);
}

FindResult modEditor::FindRun(FindStep step)
{
    clsEditorBox* doc = pDocument();
    // Without an active document the result is -1, with the status text made from (-1, 0, 0).
    if (doc == nullptr) return FindResult{-1, FindStatusText(-1, 0, 0)};
    FindResult r = doc->pFind(m_find, step);
    // The search term goes into the history only when the result is positive and m_find.stepCount
    // equals 2.
    if (r.result > 0 && m_find.stepCount == 2) FindHistoryAdd(m_find.term);
    return r;
}

}  // namespace pennix
