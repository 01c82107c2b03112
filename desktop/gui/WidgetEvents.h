// The events that widgets left in their window's queue: a screen that
// removes widgets drops their waiting events with them, so that nothing
// reads a widget after it was destroyed.
#pragma once

#include <vector>

class RingBuffer;
class Widget;

// Takes every event of one of the widgets out of the queue; the others keep
// their order.
void DropEventsOf(RingBuffer& events, const std::vector<Widget*>& widgets);
