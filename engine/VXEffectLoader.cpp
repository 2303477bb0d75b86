/*
 * Builds a lookup from effect id to plug-in by trying the files of one folder. loadPlugins() has
 * to run before getPluginForEffect(), which answers null for an id it does not know. Instances
 * created here die with the loader, so pointers to them must not outlive it.
 */
#include "engine/VXEffectLoader.h"

#include "engine/VXFiltersAndEffectsModule.h"
#include "plugin/interface/VXEffectInterface.h"

#include <QDir>
#include <QPluginLoader>

VXEffectLoader::VXEffectLoader(VXFiltersAndEffectsModule *module) : QObject(nullptr), m_module(module) {}

void VXEffectLoader::loadPlugins()
{
    const QDir folder(m_module->pluginDir());
    const QStringList files = folder.entryList(QDir::Files, QDir::NoSort);
    for (const QString &file : files) {
        if (!file.contains(QLatin1String("plugin"), Qt::CaseInsensitive))
            continue;
        // The loader is dropped without unloading: the plug-in lives until the process ends.
        QPluginLoader loader(folder.absoluteFilePath(file));
        QObject *root = loader.instance();
        if (!root)
            continue;
        // A plug-in whose constructor cannot be invoked is shared as loaded.
        std::unique_ptr<QObject> own(root->metaObject()->newInstance());
        // When the cast fails, leaving the iteration frees the instance just made.
        auto *plugin = qobject_cast<VXEffectInterface *>(own ? own.get() : root);
        if (!plugin)
            continue;
        const QStringList ids = plugin->effectNames();
        // Lookups lower-case the id, so a plug-in has to report lower-case ids to be found. If two
        // plug-ins serve one id, the one loaded last wins, in unsorted folder order.
        for (const QString &id : ids)
            m_effects.insert(id, plugin);
        if (own)
            m_ownInstances.push_back(std::move(own));
    }
}

VXEffectInterface *VXEffectLoader::getPluginForEffect(const QString &effectId) const
{
    return m_effects.value(effectId.toLower());
}
