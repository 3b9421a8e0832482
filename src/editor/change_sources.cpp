// The editor hands a control's change source on as the change's priority: the toolkit's codes
// and the plug-in's priorities are one fact, kept in two layers that cannot see each other.
#include "framework/plugin_cmd_interface.h"
#include "gui/event_listener_interface.h"

static_assert(diviva::EventListenerInterface::SourceUser == zevu::PluginCmdInterface::PriorityUser);
static_assert(diviva::EventListenerInterface::SourceGlide ==
              zevu::PluginCmdInterface::PriorityGlide);
