#include "Binding/PropertyBinding.h"

#include <utility>

#include <QMetaMethod>

namespace Velmora::Desktop
{

PropertyBinding::PropertyBinding(BindableBase& source, std::shared_ptr<void> keepAlive, QObject* parent)
    : QObject(parent), source(source), keepAlive(std::move(keepAlive))
{
    token = source.PropertyChanged().Subscribe(
        [this](BindableBase&, const Tarvenel::ComponentModel::PropertyChangedEventArgs& e)
        { OnPropertyChanged(e.GetPropertyName()); });
}

PropertyBinding::~PropertyBinding()
{
    source.PropertyChanged().Unsubscribe(token);
}

void PropertyBinding::On(std::initializer_list<std::wstring_view> propertyNames, const QObject* context,
                         const std::function<void()>& handler)
{
    for (const std::wstring_view name : propertyNames)
    {
        handlers[std::wstring(name)].push_back({context, handler});
    }
}

void PropertyBinding::OnPropertyChanged(const std::wstring& propertyName)
{
    // Rows announce often (every renumbering), so the text is made only for a connected signal.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&PropertyBinding::propertyChanged);
    if (isSignalConnected(signal))
    {
        Q_EMIT propertyChanged(QString::fromStdWString(propertyName));
    }
    const auto found = handlers.find(propertyName);
    if (found == handlers.end())
    {
        return;
    }
    std::vector<Handler>& named = found->second;
    std::erase_if(named, [](const Handler& handler) { return handler.context.isNull(); });
    // A handler may destroy the context of a later one, or make new handlers, so each is taken afresh.
    for (std::size_t position = 0; position < named.size(); ++position)
    {
        const Handler handler = named[position];
        if (!handler.context.isNull())
        {
            handler.run();
        }
    }
}

} // namespace Velmora::Desktop
