// Runs inside KWin, loaded there by one SkitTrax (kwin_source.cpp), and tells
// it over the session bus where the windows are whenever anything about them
// changes.  SkitTrax fills in its bus name and process id before loading it.
//
// KWin 5.27's workspace has no stacking list for scripts: each window knows
// its place (stackingOrder), and the list is sorted by it.  KWin 6 renamed
// the client list and its signals (windowList, windowAdded, windowRemoved)
// and gives desktops as objects only; both names are tried, the desktops
// compared by id.  Only 5.27 has been run here.

var service = "@SERVICE@";
var ownPid = @PID@;
var numbers = {};  // internalId -> the number SkitTrax knows the window by
var nextNumber = 1;
var watched = {};  // internalId -> true once its signals are connected

function numberOf(w) {
    var key = String(w.internalId);
    if (!numbers.hasOwnProperty(key)) numbers[key] = nextNumber++;
    return numbers[key];
}

// Panels, the desktop, on-screen displays and the like are part of the
// desktop to SkitTrax, never cover.  Its own windows are sent (their pid
// tells SkitTrax where KWin put its boxes), never cover either.  Layer-shell
// surfaces (wallpapers, bars, SkitTrax's own sprite layer) and KWin's own
// windows are in the client list too, as plain windows: only their class
// tells them apart.
function counts(w) {
    if (!w || w.deleted || w.managed === false || w.specialWindow || w.desktopWindow ||
        w.dock)
        return false;
    var kind = String(w);
    return kind.indexOf("LayerShellV1Window") < 0 && kind.indexOf("InternalWindow") < 0;
}

function windows() {
    return workspace.windowList ? workspace.windowList() : workspace.clientList();
}

function onCurrentDesktop(w) {
    if (w.onAllDesktops) return true;
    // KWin 5: desktops by number.
    if (typeof w.desktop === "number" && typeof workspace.currentDesktop === "number")
        return w.desktop === workspace.currentDesktop;
    // KWin 6: desktop objects, told apart by their ids.
    var current = workspace.currentDesktop, desktops = w.desktops;
    if (!current || !desktops) return true;
    for (var i = 0; i < desktops.length; i++)
        if (desktops[i] && String(desktops[i].id) === String(current.id)) return true;
    return false;
}

function onCurrent(w) {
    if (w.hidden || !onCurrentDesktop(w)) return false;
    var acts = w.activities;
    return !acts || acts.length === 0 || acts.indexOf(workspace.currentActivity) >= 0;
}

function report() {
    var shown = windows().filter(counts);
    shown.sort(function (a, b) { return a.stackingOrder - b.stackingOrder; });
    var list = shown.map(function (w) {
        var g = w.frameGeometry, c = w.clientGeometry || w.bufferGeometry || g;
        return {
            id: numberOf(w), x: Math.round(g.x), y: Math.round(g.y),
            cx: Math.round(c.x), cy: Math.round(c.y),
            w: Math.round(g.width), h: Math.round(g.height), pid: w.pid,
            minimized: !!w.minimized, current: onCurrent(w), fullscreen: !!w.fullScreen,
            active: !!w.active, title: String(w.caption).slice(0, 200),
            "class": String(w.resourceClass).slice(0, 200)
        };
    });
    callDBus(service, "/org/skittrax/Windows", "org.skittrax.Windows", "Update",
             JSON.stringify(list));
}

// A burst of changes (a window dragged, a desktop switched) is sent once,
// when KWin is done with it.
var pending = new QTimer();
pending.singleShot = true;
pending.interval = 0;
pending.timeout.connect(report);
function changed() { if (!pending.active) pending.start(); }

function watch(w) {
    if (!w) return;
    var key = String(w.internalId);
    if (watched[key]) return;
    watched[key] = true;
    [w.frameGeometryChanged, w.stackingOrderChanged, w.minimizedChanged, w.fullScreenChanged,
     w.desktopChanged, w.desktopsChanged, w.activitiesChanged, w.hiddenChanged,
     w.activeChanged].forEach(
        function (s) { if (s) s.connect(changed); });
}

(workspace.windowAdded || workspace.clientAdded).connect(function (w) { watch(w); changed(); });
(workspace.windowRemoved || workspace.clientRemoved).connect(function (w) {
    if (w) {
        delete watched[String(w.internalId)];
        delete numbers[String(w.internalId)];
    }
    changed();
});
workspace.currentDesktopChanged.connect(changed);
workspace.currentActivityChanged.connect(changed);
windows().forEach(watch);
report();
