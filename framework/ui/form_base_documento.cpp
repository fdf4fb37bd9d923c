#include "framework/ui/form_base_documento.h"

#include <utility>

namespace {

TRelogioDocumento &RelogioDocumento()
{
    static TRelogioDocumento relogio;
    return relogio;
}

} // namespace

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
    return std::exchange(RelogioDocumento(), std::move(ARelogio));
}
