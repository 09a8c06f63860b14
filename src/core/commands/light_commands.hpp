#pragma once

namespace tessarim {

struct Editor;
struct LightValues;
class Ui;
struct Document;
struct Vec3;
struct Command;
struct MenuContext;

// LIGHTS: the document's lights. Each item's handler sits beside the rules that enable it
// and show its check mark.
bool canAddLight(const MenuContext& context, const Command& command);
bool addLight(Editor& editor, const Command& command);
bool canChangeLight(const MenuContext& context, const Command& command);
bool changeLight(Editor& editor, const Command& command);
bool removeLight(Editor& editor, const Command& command);
bool anyLights(const MenuContext& context, const Command& command);
bool clearAllLights(Editor& editor, const Command& command);

// What OK in the light dialog settles: a strobe with two neighbouring boxes ticked becomes a
// bulb, and a light with none is told it will go; each with its message.
void settleLightValues(Ui& ui, LightValues& values);

// The light nearest the world point, when one lies within 1.0 of it (the first of equals): its
// index, or -1.
int lightNear(const Document& document, Vec3 point);

}  // namespace tessarim
