#pragma once
// The persistent message-box service: made by the first scene that needs it,
// kept across every scene after that.
namespace Emberwild::Content {

void EnsureMessageService();

} // namespace Emberwild::Content
