#pragma once

/// Base of the larger parts of the user interface: a data record (what the component shows or
/// works on) and a state record (how it shows it), and the creation steps that a class's static
/// `create` runs in this order after construction: `initControllers`, `createComponents`,
/// `connectComponents`, `initComponents`; the factory then sets `componentsReady`. Each step does
/// nothing unless overridden. `Data` and `State` are copyable value types.
template <typename Data, typename State> class Component {
public:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = default;
    virtual ~Component() = default;

    /// Creates the controllers that the component owns.
    virtual void initControllers() {}
    /// Creates the child windows and painted elements.
    virtual void createComponents() {}
    /// Binds the children's events and hands the children to the controllers.
    virtual void connectComponents() {}
    /// Sets initial values (and applies registered scaled sizes).
    virtual void initComponents() {}

    /// Runs the four creation steps in their order and marks the component ready.
    void runCreationSteps()
    {
        initControllers();
        createComponents();
        connectComponents();
        initComponents();
        componentsReady = true;
    }

    bool areComponentsReady() const { return componentsReady; }

protected:
    State state{};
    Data data{};
    bool componentsReady = false;
};
