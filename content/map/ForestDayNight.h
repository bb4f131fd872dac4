#pragma once
// The forest's day and night: the sun and the moon, the clock with its
// curves (dawn, a bright noon, an orange dusk and a moonlit night; ambient
// light follows the sun), fog and sky by the hour, the day and night
// ambience, and reflections that follow the sky.
namespace Emberwild::Content {

void BuildDayNight();

} // namespace Emberwild::Content
