/*
 * Looks up document situations by code, supplies the current time through a replaceable
 * process-wide clock, and builds menus from entry lists. Situation lookups share one ASCII
 * case-insensitive search.
 */
#include "framework/ui/form_base_documento.h"

#include "framework/ui/padrao_visual.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <utility>

namespace {

TRelogioDocumento &RelogioDocumento()
{
    static TRelogioDocumento relogio;
    return relogio;
}

} // namespace

// The first match wins; the pointer refers into Conhecidas and is null for an unknown code.
const TSituacaoDocumento *TSituacoesDocumento::Procurar(const QString &ACodigo) const
{
    for (const TSituacaoDocumento &situacao : Conhecidas)
        if (MesmoTextoASCII(situacao.Codigo, ACodigo))
            return &situacao;
    return nullptr;
}

const TSituacaoDocumento &TSituacoesDocumento::DoCodigo(const QString &ACodigo) const
{
    const TSituacaoDocumento *situacao = Procurar(ACodigo);
    return situacao ? *situacao : Outra;
}

QList<TSeloCodigo> TSituacoesDocumento::Selos() const
{
    QList<TSeloCodigo> selos;
    // Outra is left out, so a code that DoCodigo resolves to it has no entry here.
    for (const TSituacaoDocumento &situacao : Conhecidas)
        selos.append({situacao.Codigo, situacao.Texto, situacao.PaletaTexto, situacao.PaletaSelo});
    return selos;
}

QDateTime AgoraDocumento()
{
    const TRelogioDocumento &relogio = RelogioDocumento();
    return relogio ? relogio() : QDateTime::currentDateTime();
}

TRelogioDocumento DefinirRelogioDocumento(TRelogioDocumento ARelogio)
{
    // Returns the previous clock so the caller can put it back; an empty one restores system time.
    return std::exchange(RelogioDocumento(), std::move(ARelogio));
}

QMenu *CriarMenuDocumento(QWidget *AParent, const QList<TEntradaMenuDocumento> &AEntradas)
{
    auto *menu = new QMenu(AParent);
    menu->setToolTipsVisible(true);
    for (const TEntradaMenuDocumento &entrada : AEntradas) {
        QAction *acao = menu->addAction(entrada.Legenda);
        acao->setObjectName(QString::fromLatin1(entrada.Nome));
        acao->setToolTip(entrada.Dica);
        // An entry without Executar stays listed but disabled, its tooltip still readable.
        acao->setEnabled(static_cast<bool>(entrada.Executar));
        if (entrada.Executar)
            QObject::connect(acao, &QAction::triggered, menu, entrada.Executar);
    }
    AplicarPadraoVisualMenu(menu);
    return menu;
}
