/*
 * Dresses a TBotao as one of the standard CRUD actions, with caption, tooltip, icon and visual
 * style. The texts and icon names come from one constant table indexed by action number, and
 * AcaoCrud is the bounds-checked way into it. ConfigurarBotaoCrud reads the table through
 * AparenciaBotaoCrud and IconeBotaoCrud, then applies the result to the button.
 */
#include "framework/ui/botao_acoes.h"

#include "framework/base/excecoes.h"
#include "framework/ui/icones.h"

namespace {

struct TDescricaoAcaoCrud
{
    const char16_t *Legenda;
    const char16_t *Dica;
    const char16_t *Icone;
};

// The row's position is the action number: 0 gives "Novo", 14 gives "Gerar". Inserting or moving a
// row renumbers those after it.
constexpr TDescricaoAcaoCrud AcoesCrud[QuantidadeAcoesCrud] = {
    {u"Novo", u"Criar novo registro", u"DESKTOP_ICONE_ACAO_ADICIONAR"},
    {u"Editar", u"Editar registro selecionado", u"DESKTOP_ICONE_ACAO_EDITAR"},
    {u"Salvar", u"Salvar alterações", u"DESKTOP_ICONE_ACAO_SALVAR"},
    {u"Cancelar", u"Cancelar alterações", u"DESKTOP_ICONE_ACAO_CANCELAR"},
    {u"Excluir", u"Excluir registro selecionado", u"DESKTOP_ICONE_ACAO_EXCLUIR"},
    {u"Pesquisar", u"Executar pesquisa", u"DESKTOP_ICONE_ACAO_PESQUISAR"},
    {u"Atualizar", u"Recarregar as informações da tela", u"DESKTOP_ICONE_ACAO_ATUALIZAR"},
    {u"Imprimir", u"Imprimir informações", u""},
    {u"Opções", u"Ações adicionais", u""},
    {u"Fechar", u"Fechar esta tela", u"DESKTOP_ICONE_ACAO_CANCELAR"},
    {u"Confirmar", u"Confirmar operação", u"DESKTOP_ICONE_ACAO_CONFIRMAR"},
    {u"Voltar", u"Voltar para a tela anterior", u"DESKTOP_ICONE_ACAO_VOLTAR"},
    {u"Adicionar", u"Adicionar item", u"DESKTOP_ICONE_ACAO_ADICIONAR"},
    {u"Remover", u"Remover item selecionado", u"DESKTOP_ICONE_ACAO_EXCLUIR"},
    {u"Gerar", u"Gerar Dados", u""},
};

const TDescricaoAcaoCrud &AcaoCrud(int AAcao)
{
    if (AAcao < 0 || AAcao >= QuantidadeAcoesCrud)
        throw EArgumentOutOfRangeException(QStringLiteral("AAcao"));
    return AcoesCrud[AAcao];
}

} // namespace

TBotaoCrudAparencia AparenciaBotaoCrud(int AAcao)
{
    const TDescricaoAcaoCrud &Acao = AcaoCrud(AAcao);
    return {QString::fromUtf16(Acao.Legenda), QString::fromUtf16(Acao.Dica)};
}

QString IconeBotaoCrud(int AAcao)
{
    return QString::fromUtf16(AcaoCrud(AAcao).Icone);
}

void ConfigurarBotaoCrud(TBotao *ABotao, int AAcao, TBotaoEstilo AEstilo, bool AManterLegenda)
{
    if (!ABotao)
        return;
    const QString LegendaAtual = ABotao->text();
    // Both lookups come before the first change, so an out-of-range action throws with the button
    // untouched.
    const TBotaoCrudAparencia Aparencia = AparenciaBotaoCrud(AAcao);
    const QString Icone = IconeBotaoCrud(AAcao);
    ABotao->setText(Aparencia.Legenda);
    ABotao->setToolTip(Aparencia.Dica);
    if (Icone.isEmpty())
        DefinirIconeBotao(ABotao, nullptr, QString());
    else
        DefinirIconeBotao(ABotao, ObterListaIcones(), Icone);
    // Only the caption is put back: a button reading "Gravar" set to action 2 keeps that word but
    // gets the tooltip "Salvar alterações".
    if (AManterLegenda)
        ABotao->setText(LegendaAtual);
    ABotao->DefinirEstiloVisual(AEstilo);
}
