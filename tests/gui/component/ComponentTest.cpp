/*
 * Tests the base classes that build a component in fixed steps and hold its data. The creation
 * steps run when `runCreationSteps()` is called, not in the constructor, and the component counts
 * as ready afterwards. The data part is checked for a single record shared by the receiving and
 * the sending side.
 */
#include "gui/component/Component.h"
#include "gui/component/DataTransceiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Data {
    std::vector<int> values;
    bool operator==(const Data&) const = default;
};

struct State {
    bool expanded = false;
};

class Plain : public Component<Data, State> {
public:
    static Plain* create()
    {
        auto* component = new Plain();
        component->runCreationSteps();
        return component;
    }
};

class Steps : public Component<Data, State> {
public:
    void initControllers() override { calls.push_back("initControllers"); }
    void createComponents() override { calls.push_back("createComponents"); }
    void connectComponents() override
    {
        // Records another text if the ready flag is already set here, so the comparison of the
        // order also fails when the component is marked ready too early.
        calls.push_back(areComponentsReady() ? "connect after ready" : "connectComponents");
    }
    void initComponents() override { calls.push_back("initComponents"); }
    std::vector<std::string> calls;
};

class Transceiver : public DataTransceiver<Data, State> {
public:
    void setData(Data newData) override
    {
        // Equal data returns before the counter: setting {1, 2, 3} twice leaves `changes` at 1.
        if (newData == data) {
            return;
        }
        data = std::move(newData);
        ++changes;
    }
    int changes = 0;
};

}  // namespace

TEST(ComponentTest, FactoryOfAComponentWithoutStepsMarksItReady)
{
    std::unique_ptr<Plain> component(Plain::create());
    EXPECT_TRUE(component->areComponentsReady());
}

TEST(ComponentTest, CreationStepsRunInTheirOrder)
{
    Steps component;
    EXPECT_FALSE(component.areComponentsReady());
    component.runCreationSteps();
    EXPECT_EQ(component.calls, (std::vector<std::string>{"initControllers", "createComponents",
                                                         "connectComponents", "initComponents"}));
    EXPECT_TRUE(component.areComponentsReady());
}

TEST(ComponentTest, TransceiverHasOneDataRecord)
{
    Transceiver component;
    component.setData(Data{{1, 2, 3}});
    EXPECT_EQ(component.getData(), (Data{{1, 2, 3}}));
    component.setData(Data{{1, 2, 3}});
    EXPECT_EQ(component.changes, 1);

    // Through both bases the same record.
    DataReceiver<Data, State>& receiver = component;
    // Written through one base and read through the other: if each base had a record of its own,
    // {4} would not arrive here.
    DataTransmitter<Data, State>& transmitter = component;
    receiver.setData(Data{{4}});
    EXPECT_EQ(transmitter.getData(), (Data{{4}}));
}
