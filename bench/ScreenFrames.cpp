#include "ScreenFrames.h"

#include "ProcessTree.h"

#include <poll.h>

namespace bench {

ScreenFrames::ScreenFrames(Display* display, Window window) : _display(display)
{
    int error = 0;
    if (!XDamageQueryExtension(display, &_eventBase, &error))
        Fail("the X server has no DAMAGE extension");
    // Every rectangle as it is drawn, with nothing to acknowledge.
    _damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    // The server reports the whole window drawn as the damage is made: that
    // is no frame.
    XSync(display, False);
    Read(0);
    _drawn.clear();
}

ScreenFrames::~ScreenFrames()
{
    XDamageDestroy(_display, _damage);
    XFlush(_display);
}

void ScreenFrames::Read(long long timeoutUs)
{
    if (!XPending(_display)) {
        pollfd wait{ConnectionNumber(_display), POLLIN, 0};
        poll(&wait, 1, int((timeoutUs + 999) / 1000));
    }
    auto at = static_cast<long long>(Now() * 1e6);
    while (XPending(_display)) {
        XEvent event;
        XNextEvent(_display, &event);
        if (event.type != _eventBase + XDamageNotify)
            continue;
        auto const& report = reinterpret_cast<XDamageNotifyEvent const&>(event);
        if (report.damage == _damage)
            _drawn.push_back({at, report.area.x, report.area.y, report.area.width, report.area.height});
    }
}

} // namespace bench
