/*
 * Gives a test an ordered trace of hook calls: the overrides go through Note, which appends label
 * and hook name, such as "box.Awake", to a journal supplied by the test.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace EngineTest {

using Journal = std::vector<std::string>;

class Recorder : public Engine::Component {
public:
    Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

protected:
    void Note(const char* hook) { journal_->push_back(label_ + "." + hook); }

private:
    // Not owned; it must outlive this component, because OnDestroy still writes to it.
    Journal* journal_;
    std::string label_;
};

} // namespace EngineTest
