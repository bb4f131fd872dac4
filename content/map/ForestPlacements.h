#pragma once
// The placeable camp objects the gathering and sleeping play needs:
// "Placement/Lamp" (switched by hand and by the clock) and
// "Placement/Sleeping Bag". Registered once per process.
namespace Emberwild::Content {

void RegisterCampTemplates();

} // namespace Emberwild::Content
