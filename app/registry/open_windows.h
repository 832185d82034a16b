#pragma once
// Looking up open windows by what they are rather than by the key they were opened under.
namespace htmlayout {
class CCoolWindow;
}

// An open window of that registry name, whatever key it was opened under (modal runs
// have keys of their own); null when none.
htmlayout::CCoolWindow* FindOpenWindowByName(const char* name);
