# tachora_precompile_common_headers(TARGET...): the Qt headers most of the app's sources include,
# compiled once per library instead of once per source; a fresh build of the app takes about a
# quarter less time. Tests and benchmarks have one or two sources each and go without.
function(tachora_precompile_common_headers)
    foreach(library IN LISTS ARGN)
        target_precompile_headers(${library} PRIVATE
            <QString> <QList> <QObject> <QVariant> <QUrl> <QDateTime> <QJsonObject> <QJsonDocument>
            <QHash> <QImage> <QPainter> <QPointer>)
    endforeach()
endfunction()
