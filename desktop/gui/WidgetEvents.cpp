/*
 * Drains the queue, then puts back in their old order only the items that are not among the given
 * widgets.
 */
#include "desktop/gui/WidgetEvents.h"

#include "base/containers/RingBuffer.h"

#include <algorithm>

void DropEventsOf(RingBuffer& events, const std::vector<Widget*>& widgets)
{
    if (widgets.empty())
        return;
    std::vector<void*> waiting;
    while (events.IsNotEmpty())
        waiting.push_back(events.Get());
    for (void* item : waiting)
        if (std::find(widgets.begin(), widgets.end(), item) == widgets.end())
            events.Put(item);
}
