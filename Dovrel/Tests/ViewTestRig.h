#pragma once

#include "Dovrel/Links/LinkOpener.h"
#include "Dovrel/Location/LocationMonitor.h"
#include "Dovrel/Model/AppModel.h"

#include "AshvarneLoginItem/ScriptedLoginItem.h"
#include "DovrelCore/FixedLocationProvider.h"
#include "DovrelCore/MemoryStorage.h"
#include "DovrelCore/RecordingSink.h"
#include "DovrelCore/StorageError.h"
#include "DovrelCore/Strings.h"
#include "TestSupport/ScriptedTransportProvider.h"
#include "TestSupport/TaskOutcome.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

// Models for the view tests: the test wiring, and a model over fakes where a test must steer
// what the wiring fixes (its provider finds no stations and no trips until told otherwise).
namespace ViewTestRig {

using namespace Qt::Literals::StringLiterals;

constexpr int bound = 5000;

inline std::unique_ptr<Dovrel::AppModel> testWiring(const QList<std::pair<QString, QString>> &variables = {})
{
    QProcessEnvironment environment;
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    auto model = Dovrel::AppModel::makeAppModel({{u"dovrel"_s, Dovrel::AppModel::testModeArgument}, environment,
                                                    {u"en-CH"_s}},
        Dovrel::AppModel::Timing {std::chrono::milliseconds(60'000), std::chrono::milliseconds(10)});
    TestSupport::runTask(model->start());
    return model;
}

// Remembers every write, so that a test can tell how often and with what the settings were stored;
// refuses every write while `failure` is set.
class RecordingStorage final : public DovrelCore::KeyValueStorage {
public:
    std::optional<QByteArray> data(const QString &key) const override { return inner.data(key); }
    void set(const std::optional<QByteArray> &value, const QString &key) override
    {
        if (failure)
            throw *failure;
        writes.append({key, value.value_or(QByteArray())});
        inner.set(value, key);
    }

    QList<DovrelCore::Settings> settingsWrites() const
    {
        QList<DovrelCore::Settings> found;
        for (const auto &[key, value] : writes)
            if (key == DovrelCore::DovrelStore::settingsKey)
                found.append(DovrelCore::Settings::fromJson(nlohmann::ordered_json::parse(value.toStdString())).value());
        return found;
    }

    QList<std::pair<QString, QByteArray>> writes;
    std::optional<DovrelCore::StorageError> failure;

private:
    DovrelCore::MemoryStorage inner;
};

// The origins of the trips asked for, in the order asked.
inline QStringList tripOrigins(const TestSupport::ScriptedTransportProvider &provider)
{
    QStringList origins;
    for (const auto &request : provider.tripRequests)
        origins.append(request.from);
    return origins;
}

// The machine's location services as a fake location manager sees them.
struct LocationServices {
    int status = Dovrel::AuthorizationStatus::notDetermined;
    bool enabled = true;
};

class FakeLocationManager final : public Dovrel::LocationManager {
public:
    explicit FakeLocationManager(std::shared_ptr<LocationServices> services)
        : services(std::move(services))
    {
    }

    int authorizationStatus() const override { return services->status; }
    void requestWhenInUseAuthorization() override {}
    bool locationServicesEnabled() const override { return services->enabled; }
    void startMonitoringSignificantLocationChanges() override {}
    void stopMonitoringSignificantLocationChanges() override {}
    std::optional<QGeoPositionInfo> location() const override { return std::nullopt; }

private:
    std::shared_ptr<LocationServices> services;
};

struct RigOptions {
    std::optional<DovrelCore::LocationPermission> permissionOverride;
    std::optional<QString> loginItemStatus;
    bool loginItemRefuses = false;
    // Location use then goes through monitors over these services instead of a fixed position.
    std::shared_ptr<LocationServices> locationServices;
    // Takes the usage counts in place of the recording sink.
    std::shared_ptr<DovrelCore::TelemetrySink> telemetrySink;
};

struct Rig {
    explicit Rig(RigOptions options = {})
    {
        provider->answerStations({});
        provider->answerTrips({});
        reporter = std::make_shared<DovrelCore::TelemetryReporter>(
            options.telemetrySink ? options.telemetrySink : sink, clock, true);
        auto loginItem = std::make_shared<AshvarneLoginItem::LoginItem>(
            std::make_unique<AshvarneLoginItem::ScriptedLoginItem>(options.loginItemStatus, options.loginItemRefuses), u"Dovrel"_s);
        model = std::make_unique<Dovrel::AppModel>(store, provider, clock, false, true, reporter,
            options.locationServices ? nullptr : std::make_shared<DovrelCore::FixedLocationProvider>(std::nullopt),
            false, options.permissionOverride,
            Dovrel::AppModel::ProviderFactory(), loginItem,
            Dovrel::AppModel::Timing {std::chrono::milliseconds(60'000), std::chrono::milliseconds(10)});
        if (const auto services = options.locationServices)
            model->setLocationMonitorFactory([services] {
                return std::make_shared<Dovrel::LocationMonitor>(std::make_unique<FakeLocationManager>(services));
            });
    }

    DovrelCore::Connection save(const QString &origin, const QString &destination)
    {
        const DovrelCore::Connection connection {QUuid::createUuid(),
            DovrelCore::Station(u"ch:1:sloid:"_s + origin, origin), DovrelCore::Station(u"ch:1:sloid:"_s + destination, destination)};
        store->add(connection);
        return connection;
    }

    void start() { TestSupport::runTask(model->start()); }

    void apply(const std::function<void(DovrelCore::Settings &)> &change)
    {
        DovrelCore::Settings settings = model->settings();
        change(settings);
        TestSupport::runTask(model->applySettings(settings));
    }

    std::shared_ptr<RecordingStorage> storage = std::make_shared<RecordingStorage>();
    std::shared_ptr<DovrelCore::DovrelStore> store = std::make_shared<DovrelCore::DovrelStore>(storage, u"en"_s);
    std::shared_ptr<TestSupport::ScriptedTransportProvider> provider
        = std::make_shared<TestSupport::ScriptedTransportProvider>();
    std::shared_ptr<DovrelCore::FixedClock> clock
        = std::make_shared<DovrelCore::FixedClock>(Dovrel::AppModel::defaultTestNow());
    std::shared_ptr<DovrelCore::RecordingSink> sink = std::make_shared<DovrelCore::RecordingSink>();
    std::shared_ptr<DovrelCore::TelemetryReporter> reporter;
    std::unique_ptr<Dovrel::AppModel> model;
};

// Clicks the box itself: a check box takes clicks on its box and its label only.
inline void clickToggle(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

// What a screen reader finds of a control in a window's accessibility tree.
struct AccessibleControl {
    QObject *object;
    QAccessible::Role role;
    QString name;
    QString value;
    QString description;
    // The texts of the labels tied to it.
    QStringList labels;

    // A name made of words, not only of symbols such as a cross.
    bool isSpoken() const { return name.contains(QRegularExpression(u"\\p{L}"_s)); }
};

// Everything a screen reader reaches in the window, in the order it reads it; hidden parts left out.
inline QList<QAccessibleInterface *> accessibleTree(QWidget &window)
{
    QList<QAccessibleInterface *> found;
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        if (!node || node->state().invisible)
            return;
        found.append(node);
        for (int index = 0; index < node->childCount(); ++index)
            walk(node->child(index));
    };
    walk(QAccessible::queryAccessibleInterface(&window));
    return found;
}

// The shown controls of the window, found by walking its accessibility tree.
inline QList<AccessibleControl> accessibleControls(QWidget &window)
{
    static const QSet<QAccessible::Role> controlRoles {QAccessible::Button, QAccessible::PushButton,
        QAccessible::CheckBox, QAccessible::ComboBox, QAccessible::EditableText, QAccessible::Link,
        QAccessible::RadioButton};
    QList<AccessibleControl> found;
    for (QAccessibleInterface *node : accessibleTree(window)) {
        if (!controlRoles.contains(node->role()))
            continue;
        QStringList labels;
        for (const auto &[label, relation] : node->relations(QAccessible::Label))
            labels.append(label->text(QAccessible::Name));
        found.append({node->object(), node->role(), node->text(QAccessible::Name), node->text(QAccessible::Value),
            node->text(QAccessible::Description), labels});
    }
    return found;
}

inline std::optional<AccessibleControl> accessibleControl(QWidget &window, const QObject *object)
{
    for (const AccessibleControl &control : accessibleControls(window))
        if (control.object == object)
            return control;
    return std::nullopt;
}

// A data row per language of the texts, in the column "language".
inline void rowPerLanguage()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : DovrelCore::Strings::supported())
        QTest::newRow(qPrintable(language)) << language;
}

// Writes a picture of the window beside the end-to-end test's screenshots, for people to look at.
inline void saveScreenshot(QWidget &window, const QString &name)
{
    const QDir folder(QStringLiteral(DOVREL_SCREENSHOTS));
    QVERIFY(folder.mkpath(u"."_s));
    QVERIFY(window.grab().save(folder.filePath(u"window-"_s + name + u".png"_s)));
}

// Catches every link a view opens, for as long as it lives.
struct OpenedLinks {
    OpenedLinks()
    {
        Dovrel::LinkOpener::setHandler([this](const QUrl &url) { urls.append(url); });
    }
    ~OpenedLinks() { Dovrel::LinkOpener::setHandler({}); }

    QList<QUrl> urls;
};

} // namespace ViewTestRig
