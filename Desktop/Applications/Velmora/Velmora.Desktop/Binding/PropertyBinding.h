#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

#include "Tarvenel/ComponentModel/BindableBase.h"
#include "Tarvenel/ComponentModel/EventToken.h"

namespace Velmora::Desktop
{

// Brings a view model's PropertyChanged into Qt: every announcement is emitted as propertyChanged, and
// the handlers registered for a name run when that name is announced.
//
// Three things called "event" meet here and in CollectionModel. Tarvenel::ComponentModel::Event is the
// COM-like multicast event: handlers subscribe for a token and unsubscribe with it, and only the owner
// raises it. The view models' change notifications, PropertyChanged and CollectionChanged, are such
// events, raised after a change and naming what changed. Qt signals (propertyChanged here, the row and data
// signals of CollectionModel) are what the widgets connect to; the bindings turn notifications into
// signals, and what the user does goes back as calls of the view model, never as a raised event.
// (Orbilex::Core::Event is none of these: a thread's wake-up signal, which the audio backends wait on.)
//
// Thread: the user-interface thread only. Lifecycle: the source outlives the binding, or the binding
// keeps it alive through keepAlive (rows, which the lists release while a view may still show them).
class PropertyBinding final : public QObject
{
    Q_OBJECT

public:
    using BindableBase = Tarvenel::ComponentModel::BindableBase;

    PropertyBinding(BindableBase& source, std::shared_ptr<void> keepAlive = {}, QObject* parent = nullptr);
    ~PropertyBinding() override;

    BindableBase& GetSource() const { return source; }

    // Runs handler whenever the source announces one of the names, until the context object is destroyed.
    // A handler does not destroy this binding.
    void On(std::initializer_list<std::wstring_view> propertyNames, const QObject* context,
            const std::function<void()>& handler);

Q_SIGNALS:
    void propertyChanged(const QString& propertyName);

private:
    struct Handler
    {
        QPointer<const QObject> context;
        std::function<void()> run;
    };

    void OnPropertyChanged(const std::wstring& propertyName);

    BindableBase& source;
    std::shared_ptr<void> keepAlive;
    Tarvenel::ComponentModel::EventToken token;
    std::map<std::wstring, std::vector<Handler>, std::less<>> handlers;
};

} // namespace Velmora::Desktop
