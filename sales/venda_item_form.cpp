#include "sales/venda_item_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/selo.h"
#include "framework/ui/validacao.h"
#include "sales/regras_venda.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

using namespace Qt::StringLiterals;

TVendaItemForm::TVendaItemForm(QWidget *AOwner)
    : TVendaLinhaCartoesForm(AOwner)
{
    setWindowTitle(u"Item da venda"_s);
}

bool TVendaItemForm::Executar(QWidget *AOwner, std::shared_ptr<TVendaProdutoFontePesquisa> AProdutoFonte,
                              const TVendaOpcoesEPadroes &AContexto, TVendaItem &AItem, bool ANovo)
{
    if (!AProdutoFonte)
        throw EArgumentNilException(u"AProdutoFonte"_s);
    std::unique_ptr<TVendaItemForm> dialogo(CriarFormulario<TVendaItemForm>(AOwner));
    dialogo->Configurar(std::move(AProdutoFonte), AContexto);
    dialogo->MostrarItem(AItem, ANovo);
    if (ExecutarModal(dialogo.get()) != QDialog::Accepted)
        return false;
    dialogo->GravarItem(AItem);
    return true;
}

void TVendaItemForm::CriarControles()
{
    TVendaLinhaCartoesForm::CriarControles();
    // The complement shares its row with the location; the bonus takes the row above the note.
    edtComplemento->setFixedWidth(504);
    lblComplemento->setFixedWidth(504);
    lblLocalEstoque = Nomeado(new QLabel(u"Local de estoque"_s, pnlDetalhe), "lblLocalEstoque");
    lblLocalEstoque->setGeometry(560, TopoPrimeiraLinhaDetalhe(), 236, 20);
    cmbLocalEstoque = Nomeado(new TCampoLista(pnlDetalhe), "cmbLocalEstoque");
    cmbLocalEstoque->setGeometry(560, TopoPrimeiraLinhaDetalhe() + 24, 236, 36);
    chkBonificacao = Nomeado(new TCampoMarcacao(pnlDetalhe), "chkBonificacao");
    chkBonificacao->setText(u"Bonificação (sem cobrança)"_s);
    chkBonificacao->setGeometry(24, 36, 292, 36);
    chkBonificacao->hide();
    lblMotivoBonificacao =
        Nomeado(new QLabel(u"Motivo da bonificação"_s, pnlDetalhe), "lblMotivoBonificacao");
    lblMotivoBonificacao->setGeometry(332, 12, 464, 20);
    lblMotivoBonificacao->hide();
    cmbMotivoBonificacao = Nomeado(new TCampoLista(pnlDetalhe), "cmbMotivoBonificacao");
    cmbMotivoBonificacao->setGeometry(332, 36, 464, 36);
    cmbMotivoBonificacao->hide();
    cmbMotivoBonificacao->setEnabled(false);
    // The tab order follows the rows as they are stacked on show, not the order of creation.
    setTabOrder(edtComplemento, cmbLocalEstoque);
    setTabOrder(cmbLocalEstoque, chkBonificacao);
    setTabOrder(chkBonificacao, cmbMotivoBonificacao);
    setTabOrder(cmbMotivoBonificacao, edtObservacao);

    connect(chkBonificacao, &QCheckBox::clicked, this, [this] { AplicarEstadoBonificacao(); });
}

void TVendaItemForm::AplicarLayout()
{
    TVendaLinhaCartoesForm::AplicarLayout();
    FSeloModo = Nomeado(new TSelo(pnlCabecalho()), "FSeloModo");
    FSeloModo->AplicarAzulDeAcao();
    if (auto *leiaute = qobject_cast<QBoxLayout *>(pnlCabecalho()->layout()))
        leiaute->insertWidget(0, FSeloModo, 0, Qt::AlignRight);
    for (QWidget *controle :
         {static_cast<QWidget *>(lblLocalEstoque), static_cast<QWidget *>(lblMotivoBonificacao)}) {
        DefinirTamanhoFonte(controle, 12);
        DefinirCorDoTexto(controle, CorPaleta(5));
    }
}

void TVendaItemForm::MostrarItem(const TVendaItem &AItem, bool ANovo)
{
    setWindowTitle(ANovo ? u"Novo item da venda"_s : u"Item da venda"_s);
    FSeloModo->DefinirTexto(ANovo ? u"Novo item"_s : u"Editando item"_s);

    TVendaLinhaProduto linha = LinhaProdutoDoItem(AItem);
    if (AItem.Bonificacao)
        linha.PrecoVendido = AItem.PrecoTabela;
    CarregarLinha(linha);

    PreencherLocais(AItem.IdLocalEstoque, AItem.CodigoLocalEstoque, AItem.DescricaoLocalEstoque);
    chkBonificacao->setVisible(FContexto.PodeBonificar || AItem.Bonificacao);
    chkBonificacao->setEnabled(FContexto.PodeBonificar);
    lblMotivoBonificacao->setVisible(chkBonificacao->isVisibleTo(this));
    cmbMotivoBonificacao->setVisible(chkBonificacao->isVisibleTo(this));
    PreencherMotivos(AItem);
    chkBonificacao->setChecked(AItem.Bonificacao);
    AplicarEstadoBonificacao();
}

void TVendaItemForm::GravarItem(TVendaItem &AItem) const
{
    const TVendaLinhaProduto linha = LerLinha();
    // Another product no longer serves the order line the line came from.
    if (linha.IdProduto != AItem.IdProduto)
        AItem.IdVendaPedidoItem = 0;
    CopiarLinhaProdutoParaItem(linha, AItem);
    AItem.Bonificacao = EhBonificacao();
    if (AItem.Bonificacao) {
        AItem.IdMotivoBonificacaoVenda = IdMotivoSelecionado();
        AItem.DescricaoMotivoBonificacao = cmbMotivoBonificacao->currentText();
    } else {
        AItem.IdMotivoBonificacaoVenda = 0;
        AItem.DescricaoMotivoBonificacao.clear();
        AItem.IdUsuarioAutorizacaoBonificacao = 0;
        AItem.NomeUsuarioAutorizacaoBonificacao.clear();
    }
    const TVendaOpcaoLocal local = LocalSelecionado();
    AItem.IdLocalEstoque = local.IdLocalEstoque;
    AItem.CodigoLocalEstoque = local.Codigo;
    AItem.DescricaoLocalEstoque = local.DescricaoLocalEstoque;
}

void TVendaItemForm::PreencherLocais(int AIdLocalEstoque, const QString &ACodigo, const QString &ADescricao)
{
    FLocais = FContexto.Locais;
    const bool guardadoForaDaLista =
        AIdLocalEstoque > 0 &&
        std::none_of(FLocais.cbegin(), FLocais.cend(), [AIdLocalEstoque](const TVendaOpcaoLocal &ALocal) {
            return ALocal.IdLocalEstoque == AIdLocalEstoque;
        });
    if (guardadoForaDaLista) {
        TVendaOpcaoLocal guardado;
        guardado.IdLocalEstoque = AIdLocalEstoque;
        guardado.Codigo = ACodigo;
        guardado.DescricaoLocalEstoque = ADescricao;
        FLocais.append(guardado);
    }
    const QSignalBlocker bloqueio(cmbLocalEstoque);
    cmbLocalEstoque->clear();
    int selecionado = -1;
    int principal = -1;
    for (int i = 0; i < FLocais.size(); ++i) {
        const TVendaOpcaoLocal &local = FLocais.at(i);
        cmbLocalEstoque->addItem(Formatar(u"%s - %s"_s, local.Codigo, local.DescricaoLocalEstoque));
        if (selecionado < 0 && AIdLocalEstoque > 0 && local.IdLocalEstoque == AIdLocalEstoque)
            selecionado = i;
        if (principal < 0 && local.Principal)
            principal = i;
    }
    if (selecionado < 0)
        selecionado = principal >= 0 ? principal : (FLocais.isEmpty() ? -1 : 0);
    cmbLocalEstoque->setCurrentIndex(selecionado);
    // One location is used without asking; the one a stored line keeps besides it is a choice to show.
    const bool visivel = FLocais.size() > 1;
    lblLocalEstoque->setVisible(visivel);
    cmbLocalEstoque->setVisible(visivel);
}

void TVendaItemForm::PreencherMotivos(const TVendaItem &AItem)
{
    const QSignalBlocker bloqueio(cmbMotivoBonificacao);
    cmbMotivoBonificacao->clear();
    for (const TVendaOpcaoCabecalho &motivo : FContexto.MotivosBonificacao)
        cmbMotivoBonificacao->addItem(motivo.Descricao, motivo.Id);
    if (AItem.Bonificacao && AItem.IdMotivoBonificacaoVenda > 0 &&
        cmbMotivoBonificacao->findData(AItem.IdMotivoBonificacaoVenda) < 0)
        cmbMotivoBonificacao->addItem(AItem.DescricaoMotivoBonificacao, AItem.IdMotivoBonificacaoVenda);
    cmbMotivoBonificacao->setCurrentIndex(AItem.IdMotivoBonificacaoVenda > 0
                                              ? cmbMotivoBonificacao->findData(AItem.IdMotivoBonificacaoVenda)
                                              : -1);
}

TVendaOpcaoLocal TVendaItemForm::LocalSelecionado() const
{
    const int indice = cmbLocalEstoque->currentIndex();
    return indice >= 0 && indice < FLocais.size() ? FLocais.at(indice) : TVendaOpcaoLocal();
}

int TVendaItemForm::IdMotivoSelecionado() const
{
    return cmbMotivoBonificacao->currentIndex() < 0 ? 0 : cmbMotivoBonificacao->currentData().toInt();
}

bool TVendaItemForm::EhBonificacao() const
{
    // isVisibleTo: the box counts as shown before the dialog itself is.
    return chkBonificacao && chkBonificacao->isVisibleTo(this) && chkBonificacao->isChecked();
}

void TVendaItemForm::AplicarEstadoBonificacao()
{
    cmbMotivoBonificacao->setEnabled(chkBonificacao->isChecked() && chkBonificacao->isEnabled());
    edtPrecoVendido->setEnabled(!EhBonificacao());
    edtDesconto->setEnabled(!EhBonificacao() && FContexto.FormaAplicacaoDesconto == CFormaDescontoPorItem);
    Recalcular();
    AtualizarVisualCampos(pnlConteudoPrincipal());
    AtualizarVisualCampos(pnlDetalhe);
}

void TVendaItemForm::AposTrocarProduto()
{
    TVendaLinhaCartoesForm::AposTrocarProduto();
    PreencherLocais(0);
}

void TVendaItemForm::ConfigurarValidacao()
{
    TVendaLinhaCartoesForm::ConfigurarValidacao();
    Validacao()->Regra(cmbLocalEstoque, u"Escolha de qual local a mercadoria sai."_s, [this] {
        TVendaOpcaoProduto produto;
        return !ProdutoSelecionado(produto) || !produto.ControlaEstoque ||
               LocalSelecionado().IdLocalEstoque > 0;
    });
    Validacao()->Regra(cmbMotivoBonificacao, u"Escolha o motivo da bonificação."_s,
                       [this] { return !EhBonificacao() || IdMotivoSelecionado() >= 1; });
}

void TVendaItemForm::AoMostrar()
{
    TVendaLinhaCartoesForm::AoMostrar();
    EmpilharLinhasDetalhe(
        {{{lblComplemento, lblLocalEstoque},
          {edtComplemento, cmbLocalEstoque},
          !edtComplemento->isHidden() || !cmbLocalEstoque->isHidden()},
         {{lblMotivoBonificacao}, {chkBonificacao, cmbMotivoBonificacao}, !chkBonificacao->isHidden()}});
}
